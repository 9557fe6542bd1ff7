#pragma once

#include "engine/scene/Component.hpp"

namespace vorlix {

/// Keeps the shown children of its object side by side, centred as a group, so a row whose
/// members come and go (the title's cards) never looks lopsided. Children keep their own
/// widths and heights; only their horizontal positions are set.
class CentredRow : public Component {
public:
    /// Reference units between neighbours.
    float Spacing = 40;

protected:
    void LateUpdate() override;
    void OnEnable() override { LateUpdate(); }
};

} // namespace vorlix
