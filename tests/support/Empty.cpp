// The support library needs one source even before it has helpers.
namespace vorlix::test_support {}
