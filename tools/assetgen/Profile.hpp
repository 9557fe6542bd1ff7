#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/assetgen/Canvas.hpp"

namespace vorlix {

/// A height line across the picture (y of a silhouette's top for each x), tabulated at the
/// canvas's sample columns so that supersampling a landscape costs a lookup per sample.
class Profile {
public:
    static constexpr int STEPS = Canvas::SAMPLES;

    Profile() = default;

    template <class Function>
    Profile(int width, Function&& heightAt) : values(static_cast<std::size_t>(width) * STEPS) {
        for (std::size_t i = 0; i < values.size(); ++i) {
            values[i] = heightAt((static_cast<float>(i) + 0.5f) / STEPS);
        }
    }

    float operator()(float x) const {
        const auto i = static_cast<long>(std::floor(x * STEPS));
        return values[static_cast<std::size_t>(std::clamp<long>(i, 0, static_cast<long>(values.size()) - 1))];
    }

    /// The highest point (smallest y) of the line.
    float Top() const { return *std::min_element(values.begin(), values.end()); }

private:
    std::vector<float> values;
};

} // namespace vorlix
