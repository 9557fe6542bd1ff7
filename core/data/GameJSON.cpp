/*
 * Turns the configuration text into a GameJSON record, or into one message that names the place
 * and the fault. LoadGameJSON finds the resource and passes its text to ParseGameJSON, which
 * parses it and lets the read functions descend from the root, object by object. Each ObjectReader
 * carries the JSON pointer of its object, so a fault thrown at any depth knows its full path. The
 * first fault ends the reading, while an unknown key only gives a log line.
 */
#include "core/data/GameJSON.hpp"

#include "core/types/SoundType.hpp"

#include "engine/resources/Resources.hpp"
#include "platform/system/Debug.hpp"

#include <nlohmann/json.hpp>

#include <cctype>
#include <initializer_list>
#include <limits>
#include <optional>
#include <string>
#include <utility>

namespace vorlix {

namespace {

using nlohmann::json;

// A fault in the document: where (a JSON pointer) and what. Thrown only inside this reader and
// caught in ParseGameJSON, which turns it into the one error message.
struct ConfigFault {
    // For example /locations/0/name; empty when the root itself is at fault, which ParseGameJSON
    // prints as "(document)".
    std::string pointer;
    std::string message;
};

std::string describe(const json& value) {
    switch (value.type()) {
    case json::value_t::null: return "null";
    case json::value_t::object: return "an object";
    case json::value_t::array: return "an array";
    case json::value_t::string: return "a string";
    case json::value_t::boolean: return "a boolean";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned: return "an integer";
    case json::value_t::number_float: return "a number with a fraction";
    default: return "an unexpected value";
    }
}

// In a JSON pointer "/" separates the steps and "~" starts an escape, so a key holding either must
// be rewritten: "a/b~c" becomes "a~1b~0c". Going character by character keeps the "~" written for
// a "/" from being escaped again.
std::string escapeToken(std::string_view key) {
    std::string out;
    for (char c : key) {
        if (c == '~') out += "~0";
        else if (c == '/') out += "~1";
        else out += c;
    }
    return out;
}

bool isHtmlColour(const std::string& text) {
    // The sizes count the "#": 7 for six digits, 9 for eight. This test also guarantees that
    // text[0] exists.
    if (text.size() != 7 && text.size() != 9) return false;
    if (text[0] != '#') return false;
    for (std::size_t i = 1; i < text.size(); ++i) {
        // The cast is needed because isxdigit is undefined for negative values, and a byte of a
        // non-ASCII character is negative where char is signed.
        if (!std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
    }
    return true;
}

// Reads one JSON object field by field; each read names its key, so a fault can say where.
class ObjectReader {
public:
    // Keeps a reference to the value and a view of the source name, so the document and the name
    // must outlive the reader; the path is its own.
    ObjectReader(const json& value, std::string pointer, std::string_view source)
        : object(value), path(std::move(pointer)), sourceName(source) {
        // Uses the member path, because the parameter was moved from in the initialiser list.
        if (!object.is_object()) fail(path, "expected an object, found " + describe(object));
    }

    // Log each key no record has; call after every field has been read.
    void WarnAboutUnknownKeys(std::initializer_list<std::string_view> known) const {
        for (const auto& [key, value] : object.items()) {
            bool isKnown = false;
            for (auto name : known) isKnown = isKnown || key == name;
            if (!isKnown) {
                Debug::Log(std::string(sourceName) + ": ignoring unknown key " + child(key));
            }
        }
    }

    // Tests presence alone: a key set to null counts as present, and a typed read of it then fails
    // with "found null".
    bool Has(std::string_view key) const { return object.contains(key); }

    const json& Required(std::string_view key) const {
        auto found = object.find(key);
        // fail does not return, so the iterator is valid on the next line.
        if (found == object.end()) fail(child(key), "required key is missing");
        return *found;
    }

    std::string String(std::string_view key) const {
        const json& value = Required(key);
        // The type is tested before get, because nlohmann would otherwise throw its own
        // type_error, and ParseGameJSON catches only ConfigFault around the readers. The other
        // typed reads follow the same rule.
        if (!value.is_string()) fail(child(key), "expected a string, found " + describe(value));
        return value.get<std::string>();
    }

    std::string Colour(std::string_view key) const {
        std::string text = String(key);
        if (!isHtmlColour(text)) {
            fail(child(key), "expected an HTML colour (\"#\" and 6 or 8 hexadecimal digits), found \"" + text + "\"");
        }
        return text;
    }

    bool Bool(std::string_view key) const {
        const json& value = Required(key);
        // Nothing is converted: 0, 1 and the string "true" are refused.
        if (!value.is_boolean()) fail(child(key), "expected true or false, found " + describe(value));
        return value.get<bool>();
    }

    std::int32_t Int(std::string_view key) const { return toInt32(Required(key), child(key)); }

    const json& Array(std::string_view key) const {
        const json& value = Required(key);
        if (!value.is_array()) fail(child(key), "expected an array, found " + describe(value));
        return value;
    }

    std::vector<std::string> Strings(std::string_view key) const {
        std::vector<std::string> out;
        const json& array = Array(key);
        for (std::size_t i = 0; i < array.size(); ++i) {
            if (!array[i].is_string()) {
                fail(child(key) + "/" + std::to_string(i), "expected a string, found " + describe(array[i]));
            }
            out.push_back(array[i].get<std::string>());
        }
        return out;
    }

    // Each element of the array at `key` read as an object by `read`.
    template <class T, class Read>
    std::vector<T> Objects(std::string_view key, Read read) const {
        std::vector<T> out;
        const json& array = Array(key);
        for (std::size_t i = 0; i < array.size(); ++i) {
            // The index becomes a step of the path, so the second location is /locations/1 and its
            // name /locations/1/name. The reader is a temporary, so read must return a value that
            // does not refer to it.
            out.push_back(read(ObjectReader(array[i], child(key) + "/" + std::to_string(i), sourceName)));
        }
        return out;
    }

    ObjectReader Object(std::string_view key) const { return ObjectReader(Required(key), child(key), sourceName); }

    std::string child(std::string_view key) const { return path + "/" + escapeToken(key); }

    // Public and static, so that the read functions outside the class can report their own checks
    // in the same form. Being noreturn, it also lets toInt32 end without a return statement.
    [[noreturn]] static void fail(std::string pointer, std::string message) {
        throw ConfigFault{std::move(pointer), std::move(message)};
    }

private:
    static std::int32_t toInt32(const json& value, const std::string& pointer) {
        // Unsigned comes first because is_number_integer is true for unsigned values too. Read as
        // a signed 64-bit number, 18446744073709551615 would turn into -1 and pass the range check
        // below; here it is refused, as is 2147483648.
        if (value.is_number_unsigned()) {
            if (value.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
                return static_cast<std::int32_t>(value.get<std::uint64_t>());
            }
            fail(pointer, "integer " + value.dump() + " does not fit in 32 bits");
        }
        if (value.is_number_integer()) {
            auto number = value.get<std::int64_t>();
            if (number >= std::numeric_limits<std::int32_t>::min() &&
                number <= std::numeric_limits<std::int32_t>::max()) {
                return static_cast<std::int32_t>(number);
            }
            fail(pointer, "integer " + value.dump() + " does not fit in 32 bits");
        }
        // A number written as 3.0 ends here as well, since nlohmann stores it as floating point;
        // it is not rounded.
        fail(pointer, "expected an integer, found " + describe(value));
    }

    const json& object;
    std::string path;
    std::string_view sourceName;
};

LocationInfo readLocation(const ObjectReader& in, const BlockTemplateCheck& hasBlockTemplate) {
    LocationInfo location;
    location.name = in.String("name");
    location.background = in.String("background");
    location.foreground = in.String("foreground");
    location.sun = in.String("sun");
    location.controlColor = in.Colour("controlColor");
    location.controlBGColor = in.Colour("controlBGColor");
    location.headerTextColor = in.Colour("headerTextColor");
    location.titleColor = in.Colour("titleColor");
    location.blockType = in.String("blockType");
    // The caller may leave the check empty, and then any blockType string is accepted.
    if (hasBlockTemplate && !hasBlockTemplate(location.blockType)) {
        ObjectReader::fail(in.child("blockType"), "no block template named \"" + location.blockType + "\"");
    }
    // GameData::AddToTotalCount walks the locations in document order and stops at the first
    // threshold not reached, so a location's place in the list matters as much as this number.
    location.blockCountToUnlock = in.Int("blockCountToUnlock");
    // Came later than the other keys: a document without it plays its levels silent.
    if (in.Has("music")) location.music = in.String("music");
    // A key newly read above must be added to this list too, or documents that use it log it as
    // unknown.
    in.WarnAboutUnknownKeys({"name", "background", "foreground", "sun", "controlColor", "controlBGColor",
                             "headerTextColor", "titleColor", "blockType", "blockCountToUnlock", "music"});
    return location;
}

AppStoreLink readStoreLink(const ObjectReader& in) {
    AppStoreLink link{in.String("store"), in.String("url")};
    in.WarnAboutUnknownKeys({"store", "url"});
    return link;
}

ExternalLinks readLinks(const ObjectReader& in) {
    ExternalLinks links;
    links.website = in.String("website");
    links.facebook = in.String("facebook");
    links.instagram = in.String("instagram");
    links.rate = in.Objects<AppStoreLink>("rate", readStoreLink);
    // Entry 0 serves Android and the desktop, entry 1 iOS; one document serves both.
    if (links.rate.size() < 2) {
        // The pointer names the array itself, since the missing entry has no index to point at.
        ObjectReader::fail(in.child("rate"), "expected at least 2 entries (non-iOS first, iOS second), found " +
                                                 std::to_string(links.rate.size()));
    }
    in.WarnAboutUnknownKeys({"website", "facebook", "instagram", "rate"});
    return links;
}

AdData readAdData(const ObjectReader& in) {
    AdData ad;
    ad.isTestMode = in.Bool("isTestMode");
    // Each element warns about its own keys, because WarnAboutUnknownKeys looks at one level only.
    ad.gameIds = in.Objects<GameId>("gameIds", [](const ObjectReader& item) {
        GameId id{item.String("id")};
        item.WarnAboutUnknownKeys({"id"});
        return id;
    });
    ad.placements = in.Objects<AdPlacement>("placements", [](const ObjectReader& item) {
        AdPlacement placement{item.String("id"), item.Bool("isReady")};
        item.WarnAboutUnknownKeys({"id", "isReady"});
        return placement;
    });
    ad.bannerPosition = in.Int("bannerPosition");
    ad.videoAdInterval = in.Int("videoAdInterval");
    ad.adIntervalOffset = in.Int("adIntervalOffset");
    in.WarnAboutUnknownKeys(
        {"isTestMode", "gameIds", "placements", "bannerPosition", "videoAdInterval", "adIntervalOffset"});
    return ad;
}

ProductData readProductData(const ObjectReader& in) {
    ProductData products{in.Strings("consumables"), in.Strings("nonConsumables")};
    in.WarnAboutUnknownKeys({"consumables", "nonConsumables"});
    return products;
}

GameJSON readGameJSON(const ObjectReader& in, const BlockTemplateCheck& hasBlockTemplate) {
    GameJSON game;
    // Objects hands its callback only the reader, so the lambda carries the template check along.
    game.locations = in.Objects<LocationInfo>("locations", [&](const ObjectReader& location) {
        return readLocation(location, hasBlockTemplate);
    });
    // With no location, GameData::CurrentLocationInfo could only give an empty record.
    if (game.locations.empty()) ObjectReader::fail(in.child("locations"), "expected at least one location");
    game.audioFiles = in.Strings("audioFiles");
    // The six first sounds are the tower's and the music; the later ones came after and may be left out.
    const auto files = static_cast<int>(game.audioFiles.size());
    // A file's position is its sound type. AudioManager has SOUND_FILE_COUNT slots, so it would
    // not load entries beyond them, while a shorter list leaves the last slots without a clip.
    if (files < REQUIRED_SOUND_FILE_COUNT || files > SOUND_FILE_COUNT) {
        ObjectReader::fail(in.child("audioFiles"), "expected " + std::to_string(REQUIRED_SOUND_FILE_COUNT) + " to " +
                                                       std::to_string(SOUND_FILE_COUNT) +
                                                       " entries (one per sound type), found " +
                                                       std::to_string(game.audioFiles.size()));
    }
    // These two sections are optional, and without them the defaults of GameJSON stand. A section
    // that is present must be complete: an empty adData object fails at /adData/isTestMode.
    if (in.Has("adData")) game.adData = readAdData(in.Object("adData"));
    if (in.Has("productData")) game.productData = readProductData(in.Object("productData"));
    game.links = readLinks(in.Object("links"));
    game.gemsPerMatch = in.Int("gemsPerMatch");
    game.gemsPer10Blocks = in.Int("gemsPer10Blocks");
    game.gemsPerNewHighScore = in.Int("gemsPerNewHighScore");
    in.WarnAboutUnknownKeys({"locations", "audioFiles", "adData", "productData", "links", "gemsPerMatch",
                             "gemsPer10Blocks", "gemsPerNewHighScore"});
    return game;
}

// nlohmann's parse messages start with "[json.exception.parse_error.101] "; the rest names
// the line and column.
std::string withoutExceptionTag(std::string message) {
    // Cuts only a tag at the very start, through the first "] ", so brackets later in the message
    // survive. A message without the tag is returned unchanged.
    if (!message.empty() && message.front() == '[') {
        if (auto end = message.find("] "); end != std::string::npos) message.erase(0, end + 2);
    }
    return message;
}

} // namespace

GameJSONResult ParseGameJSON(std::string_view text, std::string_view sourceName,
                             const BlockTemplateCheck& hasBlockTemplate) {
    const std::string source(sourceName);
    // Declared outside the first try block because the readers in the second one refer into it.
    json document;
    try {
        document = json::parse(text.begin(), text.end());
    } catch (const json::exception& error) {
        return Fail(source + ": malformed JSON: " + withoutExceptionTag(error.what()));
    }
    try {
        return readGameJSON(ObjectReader(document, "", sourceName), hasBlockTemplate);
    } catch (const ConfigFault& fault) {
        // Gives, for example, "game.json: /links/website: required key is missing".
        return Fail(source + ": " + (fault.pointer.empty() ? std::string("(document)") : fault.pointer) + ": " +
                    fault.message);
    }
}

GameJSONResult LoadGameJSON(std::string_view resourcePath, const BlockTemplateCheck& hasBlockTemplate) {
    // Looked up separately from loading, so that a missing file and one that cannot be read give
    // different messages, and later faults can name the file found.
    const auto file = Resources::Find(resourcePath, {".json", ".txt", ""});
    if (!file) {
        return Fail(std::string(resourcePath) + ": configuration not found in the resources folder " +
                    Resources::Root().string());
    }
    const auto text = Resources::LoadText(resourcePath);
    if (!text) return Fail(file->string() + ": configuration could not be read");
    return ParseGameJSON(*text, file->string(), hasBlockTemplate);
}

} // namespace vorlix
