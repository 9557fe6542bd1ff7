/*
 * Holds settings in memory as two maps, decoded strings and the raw JSON text of every other
 * value, and rewrites the whole file after a change. Loading goes through RegularFile and Parse;
 * saving goes through Format and AtomicFile. Parse reads the text twice, once with the JSON
 * library for validity and strings and once with a small scanner that cuts out the original value
 * texts. A failed load leaves the store empty and sets a flag, which makes the next Save keep the
 * old file aside before writing.
 */
#include "platform/system/SettingsStore.hpp"

#include "platform/system/AppEnvironment.hpp"
#include "platform/system/AtomicFile.hpp"
#include "platform/system/Debug.hpp"
#include "platform/system/RegularFile.hpp"
#include "platform/system/UnreadableFile.hpp"

#include <nlohmann/json.hpp>

#include <iterator>
#include <memory>
#include <optional>

namespace vorlix {

namespace {

// The deepest nesting of arrays and objects in a JSON text, strings skipped.
int nestingOf(std::string_view text) {
    // This runs on text that nothing has checked yet, so it only counts: [{"a":[]}] gives 3, and
    // surplus closing brackets just take depth below zero.
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

constexpr bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// From `i` at a string's opening quote to just past its closing one.
std::size_t skipString(std::string_view text, std::size_t i) {
    for (++i; i < text.size() && text[i] != '"'; ++i) {
        if (text[i] == '\\') ++i;
    }
    // For a string that never closes this lies past the end of the text, so callers test with >=
    // before they index.
    return i + 1;
}

// From `i` at the start of a value to just past its end.
std::size_t skipValue(std::string_view text, std::size_t i) {
    if (text[i] == '"') return skipString(text, i);
    if (text[i] == '{' || text[i] == '[') {
        int depth = 0;
        while (i < text.size()) {
            const char c = text[i];
            if (c == '"') {
                i = skipString(text, i);
                continue;
            }
            if (c == '{' || c == '[') ++depth;
            // Only a closing bracket lowers the depth, and the value ends where it returns to 0.
            // The two bracket kinds are not told apart, which is enough for text the parser has
            // accepted.
            if ((c == '}' || c == ']') && --depth == 0) return i + 1;
            ++i;
        }
        return i;
    }
    while (i < text.size() && !isSpace(text[i]) && text[i] != ',' && text[i] != '}' && text[i] != ']') ++i;
    // A number, true, false or null ends at white space, a comma or a closing bracket.
    return i;
}

// The text of each member's value in `text`, a JSON object that the parser accepted: another
// program's entry is written back as it was written (a 20-digit integer or "1.50" stays so),
// not as the parser's number would print. A key given twice keeps its last value, as in the parser.
std::map<std::string, std::string, std::less<>> valueTexts(std::string_view text) {
    std::map<std::string, std::string, std::less<>> texts;
    // The parser skips a UTF-8 byte order mark, so the scanner must too; otherwise it would find
    // no "{" and return no texts.
    std::size_t i = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    auto skipSpace = [&] {
        while (i < text.size() && isSpace(text[i])) ++i;
    };
    skipSpace();
    if (i >= text.size() || text[i] != '{') return texts;
    ++i;
    while (true) {
        skipSpace();
        if (i >= text.size() || text[i] != '"') return texts;
        const std::size_t keyEnd = skipString(text, i);
        const auto key = nlohmann::json::parse(text.substr(i, keyEnd - i), nullptr, false);
        i = keyEnd;
        skipSpace();
        if (i >= text.size() || text[i] != ':' || !key.is_string()) return texts;
        ++i;
        skipSpace();
        if (i >= text.size()) return texts;
        const std::size_t start = i;
        i = skipValue(text, i);
        texts[key.get<std::string>()] = std::string(text.substr(start, i - start));
        skipSpace();
        if (i >= text.size() || text[i] != ',') return texts;
        ++i;
    }
}

} // namespace

Result<SettingsStore::Contents> SettingsStore::Parse(std::string_view text) {
    // Counted on the raw text, so a document that is too deep is refused before the parser builds
    // it; 64 levels pass and 65 do not.
    if (nestingOf(text) > MAX_NESTING) {
        return Fail("nested more than " + std::to_string(MAX_NESTING) + " levels deep");
    }
    const auto document = nlohmann::json::parse(text, nullptr, false);
    if (!document.is_object()) {
        return Fail(document.is_discarded() ? "not JSON" : "not a JSON object");
    }
    const auto texts = valueTexts(text);
    Contents contents;
    for (const auto& [key, value] : document.items()) {
        if (value.is_string()) {
            contents.Strings.emplace(key, value.get<std::string>());
        } else {
            auto found = texts.find(key);
            // dump() is the fallback when the scanner has no text for the key; it may spell a
            // number differently from the file.
            contents.Others.emplace(key, found != texts.end() ? found->second : value.dump());
        }
    }
    return contents;
}

std::string SettingsStore::Format(const Contents& contents) {
    auto quoted = [](const std::string& value) {
        // Invalid UTF-8 in a key or value is written replaced rather than refused.
        return nlohmann::json(value).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    };
    // Merging both maps here gives one key order for the whole file. The views borrow their keys
    // from `contents`, which outlives this map. For a key in both, the entry from Others replaces
    // the string.
    std::map<std::string_view, std::string> entries;
    for (const auto& [key, value] : contents.Strings) entries[key] = quoted(value);
    for (const auto& [key, text] : contents.Others) {
        // The text goes into the file unquoted, so one that is not valid JSON would spoil the
        // whole document; that entry is left out.
        if (nlohmann::json::accept(text)) entries[key] = text;
    }
    if (entries.empty()) return "{}\n";
    std::string out = "{\n";
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        out += "  " + quoted(std::string(it->first)) + ": " + it->second;
        out += std::next(it) == entries.end() ? "\n" : ",\n";
    }
    return out + "}\n";
}

SettingsStore& SettingsStore::At(std::optional<SettingsStore>& store, const AppEnvironment& environment,
                                 const Clock& clock) {
    const std::filesystem::path wanted = std::filesystem::path(environment.PersistentDataPath()) / FILE_NAME;
    // The same folder gives back the held store without reading the disk. A changed one destroys
    // it and reads the new file.
    if (!store || store->path != wanted) store.emplace(wanted, clock);
    return *store;
}

SettingsStore::SettingsStore(std::filesystem::path file, const Clock& storeClock)
    : path(std::move(file)), clock(&storeClock) {
    load();
}

void SettingsStore::load() {
    const RegularFile::Result file = RegularFile::Read(path, MAX_FILE_BYTES);
    // With no file there is nothing to keep aside, so keepOnSave stays false.
    if (file.status == RegularFile::Status::Missing) return;
    std::string error = file.Error;
    if (file.status == RegularFile::Status::Read) {
        const std::string_view text(reinterpret_cast<const char*>(file.Bytes.data()), file.Bytes.size());
        Result<Contents> parsed = Parse(text);
        if (parsed) {
            contents = std::move(parsed).Value();
            return;
        }
        error = path.string() + " is " + parsed.Error();
    }
    Debug::Log("SettingsStore: " + error + "; starting empty");
    // Loading leaves the file where it is; only a later Save moves or links it aside.
    keepOnSave = true;
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    auto found = contents.Strings.find(key);
    return found == contents.Strings.end() ? std::string(defaultValue) : found->second;
}

void SettingsStore::SetString(std::string_view key, std::string_view value) {
    // A key belongs to one map at a time. If the old entry stayed in Others, Format would write it
    // over the new string.
    if (auto other = contents.Others.find(key); other != contents.Others.end()) contents.Others.erase(other);
    auto found = contents.Strings.find(key);
    if (found == contents.Strings.end()) {
        contents.Strings.emplace(std::string(key), std::string(value));
    } else {
        found->second = std::string(value);
    }
    Save();
}

bool SettingsStore::HasKey(std::string_view key) const { return contents.Strings.find(key) != contents.Strings.end(); }

void SettingsStore::DeleteKey(std::string_view key) {
    auto found = contents.Strings.find(key);
    auto other = contents.Others.find(key);
    // Deleting an absent key writes nothing.
    if (found == contents.Strings.end() && other == contents.Others.end()) return;
    if (found != contents.Strings.end()) contents.Strings.erase(found);
    if (other != contents.Others.end()) contents.Others.erase(other);
    Save();
}

void SettingsStore::DeleteAll() {
    // keepOnSave is left alone, so an unreadable file is still kept aside before the empty store
    // replaces it.
    contents = {};
    Save();
}

bool SettingsStore::Save() {
    if (keepOnSave) {
        // When the old file cannot be kept, nothing is written and the flag stays set, so the next
        // Save tries again; the change itself remains in memory.
        if (!UnreadableFile::KeepBeforeWriting(path, "SettingsStore", *clock)) return false;
        // Cleared before the write, so a write that fails below does not lead to a second copy on
        // the next try.
        keepOnSave = false;
    }
    if (const Status written = AtomicFile::Write(path, Format(contents), *clock); !written.Ok()) {
        Debug::Log("SettingsStore: could not save: " + written.Error());
        return false;
    }
    return true;
}

} // namespace vorlix
