#pragma once

#include "engine/scene/Component.hpp"
#include "gameplay/tower/BlockManager.hpp"

#include <array>

namespace vorlix {

class MeshRenderer;
class TowerFraming;

/// The tower's answer to every stop, in the frame of the tap and quiet enough to see fifty
/// times: a match flashes the block's top and sends a ripple out from its edges (more rings,
/// brighter and reaching wider as matches follow each other, back to one ring after a cut), a
/// cut lights a spark line where the blade fell and puffs a few crumbs where the piece breaks
/// off, a miss shakes the view. Everything is drawn over the tower's own top, never across the
/// screen; its pieces are made once and reused, so a stop allocates nothing.
class StopEffects : public Component {
public:
    /// Where the effects' objects live (the level's world); set by the scene setup.
    GameObject* World = nullptr;
    /// Shakes the view on a miss; may be missing.
    TowerFraming* Framing = nullptr;

    static constexpr int MAX_RINGS = 3;
    static constexpr float RIPPLE_SECONDS = 0.6f;
    /// Seconds between the rings of one ripple.
    static constexpr float RING_STAGGER = 0.09f;
    static constexpr int PUFF_CRUMBS = 7;
    static constexpr float PUFF_SECONDS = 0.5f;
    /// World units (the view of play is 1120 high): about 1.5 % of the screen, felt but brief.
    static constexpr float SHAKE_AMPLITUDE = 17.0f;
    /// Over before the view draws back to the whole tower after a miss.
    static constexpr float SHAKE_SECONDS = 0.36f;
    static constexpr float FLASH_SECONDS = 0.22f;
    static constexpr float SPARK_SECONDS = 0.3f;

    /// Rings of the ripple after `streak` matches in a row: one, then a second from the
    /// third match and a third from the fifth.
    static int RingsFor(int streak);
    /// How far (a share of the block's width) the rings of that ripple spread.
    static float ReachFor(int streak);
    /// How bright (the alpha of its first ring) that ripple starts.
    static float StrengthFor(int streak);

    /// Answers one stop; bound to BlockManager::OnStopJudged by the scene setup.
    void OnStop(const BlockManager::StopOutcome& outcome);

    /// Rings and crumbs under way now (what a test can see of the answer).
    int ActiveRings() const;
    int ActiveCrumbs() const;

protected:
    void Awake() override;
    void Update() override;

private:
    struct Ring {
        GameObject* object = nullptr;
        std::array<MeshRenderer*, 4> edges{};
        Ref<GameObject> block; // the ring follows the block down with the tower
        Vector3 footprint{0, 0, 0};
        float topOffset = 0;
        float reach = 0;
        float strength = 0;
        float age = -1; // < 0: idle
        float delay = 0;
        float thickness = 0;
    };
    struct Crumb {
        GameObject* object = nullptr;
        MeshRenderer* mesh = nullptr;
        Vector3 velocity{0, 0, 0};
        float side = 0;
        float age = -1;
    };
    // A lit box over a part of a landed block: the flash of its top, the spark line of a cut.
    struct Glow {
        GameObject* object = nullptr;
        MeshRenderer* mesh = nullptr;
        Ref<GameObject> block; // it goes down with the tower
        Vector3 offset{0, 0, 0};
        Vector3 size{0, 0, 0};
        int along = 0; // the axis a spark line shrinks along
        float age = -1;
    };
    void ripple(const BlockManager::StopOutcome& outcome);
    void flashTop(const BlockManager::StopOutcome& outcome);
    void sparkCut(const BlockManager::StopOutcome& outcome);
    void updateGlow(Glow& glow, float seconds, float dt, bool shrinks);
    void puff(const BlockManager::StopOutcome& outcome);
    void build();
    void placeRing(Ring& ring, float u);

    std::array<Ring, MAX_RINGS * 2> rings;
    std::array<Crumb, PUFF_CRUMBS * 2> crumbs;
    Glow flash;
    Glow spark;
    bool built = false;
    unsigned puffCount = 0;
};

} // namespace vorlix
