/*
 * Expands the member list macro into one static table, built on the first call, that pairs each
 * stored name with its field pointer.
 */
#include "core/data/UserData.hpp"

namespace vorlix {

UserData UserData::Clone(const UserData& source) { return source; }

const std::array<UserData::Member, UserData::MEMBER_COUNT>& UserData::Members() {
#define VORLIX_USER_DATA_ENTRY(type, name, initial) Member{#name, &UserData::name},
    static const std::array<Member, MEMBER_COUNT> members{{VORLIX_USER_DATA_MEMBERS(VORLIX_USER_DATA_ENTRY)}};
#undef VORLIX_USER_DATA_ENTRY
    return members;
}

} // namespace vorlix
