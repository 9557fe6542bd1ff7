#pragma once

#include <optional>
#include <string_view>

namespace vorlix {

/// What the desktop test adverts do, chosen with --ads: they load and run (fill), never load
/// (no-fill), load but cannot be shown (fail-show), take the player out of the game once open
/// (leave), run without granting their reward (no-reward), or never get an answer at all, neither
/// a load nor a failure (silent).
enum class TestAdsOutcome { Fill, NoFill, FailShow, Leave, NoReward, Silent };

constexpr std::string_view ToString(TestAdsOutcome outcome) {
    switch (outcome) {
    case TestAdsOutcome::Fill: return "fill";
    case TestAdsOutcome::NoFill: return "no-fill";
    case TestAdsOutcome::FailShow: return "fail-show";
    case TestAdsOutcome::Leave: return "leave";
    case TestAdsOutcome::NoReward: return "no-reward";
    case TestAdsOutcome::Silent: return "silent";
    }
    return {};
}

constexpr std::optional<TestAdsOutcome> ParseTestAdsOutcome(std::string_view text) {
    for (auto outcome : {TestAdsOutcome::Fill, TestAdsOutcome::NoFill, TestAdsOutcome::FailShow, TestAdsOutcome::Leave,
                         TestAdsOutcome::NoReward, TestAdsOutcome::Silent}) {
        if (ToString(outcome) == text) return outcome;
    }
    return std::nullopt;
}

} // namespace vorlix
