#pragma once

#include <optional>
#include <string_view>

namespace vorlix {

/// What the desktop test adverts do, chosen with --ads: they load and run (fill), never load
/// (no-fill), load but cannot be shown (fail-show), take the player out of the game once open
/// (leave), or run without granting their reward (no-reward).
enum class TestAdsOutcome { Fill, NoFill, FailShow, Leave, NoReward };

constexpr std::string_view ToString(TestAdsOutcome outcome) {
    switch (outcome) {
    case TestAdsOutcome::Fill: return "fill";
    case TestAdsOutcome::NoFill: return "no-fill";
    case TestAdsOutcome::FailShow: return "fail-show";
    case TestAdsOutcome::Leave: return "leave";
    case TestAdsOutcome::NoReward: return "no-reward";
    }
    return {};
}

constexpr std::optional<TestAdsOutcome> ParseTestAdsOutcome(std::string_view text) {
    for (auto outcome : {TestAdsOutcome::Fill, TestAdsOutcome::NoFill, TestAdsOutcome::FailShow,
                         TestAdsOutcome::Leave, TestAdsOutcome::NoReward}) {
        if (ToString(outcome) == text) return outcome;
    }
    return std::nullopt;
}

} // namespace vorlix
