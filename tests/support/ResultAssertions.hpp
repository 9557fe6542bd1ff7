#pragma once

#include "platform/system/Result.hpp"

#include <gtest/gtest.h>

namespace vorlix::test {

/// For EXPECT_TRUE: a failed result fails the check with its message.
template <class T>
::testing::AssertionResult Succeeded(const Result<T>& result) {
    if (result.Ok()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "failed: " << result.Error();
}

} // namespace vorlix::test
