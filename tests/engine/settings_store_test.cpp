/*
 * Checks a typed key-value store that loads a JSON file when constructed and writes it back only
 * on Save. Most tests follow one path: set values in one store, save, then open a second store on
 * the same file, so that what is read has really passed through the disk. Others plant raw text
 * first and check what is kept, skipped or moved aside. LogCapture has to exist before the store
 * is constructed, because loading is when those warnings are raised. Each test works in its own
 * scratch folder.
 */
#include "engine/settings/settings_store.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cfloat>
#include <climits>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/platform/atomic_file.h"
#include "engine/platform/log.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

// A scratch folder per test, removed afterwards.
class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id separates test programs running at the same time, and the counter
        // separates tests within one process, so no two share a folder.
        static std::atomic<int> counter{0};
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::temp_directory_path() /
               ("skv-settings-" + std::string(info->name()) + "-" + std::to_string(::getpid()) +
                "-" + std::to_string(counter++));
        fs::create_directories(dir_);
        // Only the path is set. The file does not exist until a test writes or saves it, which the
        // missing-file test relies on.
        file_ = dir_ / "settings.json";
    }
    void TearDown() override {
        std::error_code ec;
        // The error_code overload reports failure without throwing, so a folder that cannot be
        // removed does not fail the test.
        fs::remove_all(dir_, ec);
    }

    // A failed ASSERT returns from this helper only; the calling test carries on.
    void WriteRaw(const std::string& text) { ASSERT_TRUE(WriteFileAtomic(file_, text, false)); }

    // Returns a set because directory iteration has no fixed order.
    std::set<std::string> FolderNames() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_)) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }

    fs::path dir_;
    fs::path file_;
};

TEST_F(SettingsStoreTest, ValuesSurviveSaveAndReloadWithTheirTypes) {
    // Mixes two-, three- and four-byte UTF-8 characters with quotes, a newline and a tab, which
    // JSON has to escape.
    const std::string unicode = "Gr\u00fc\u00dfe, \u6771\u4eac \U0001F697 \"quoted\"\n\ttab";
    {
        SettingsStore store(file_);
        EXPECT_FALSE(store.Dirty());
        store.SetInt("laps", 3);
        store.SetInt("min", INT_MIN);
        store.SetInt("max", INT_MAX);
        store.SetFloat("volume", 1.0f);
        store.SetFloat("tenth", 0.1f);
        store.SetFloat("tiny", -2.5e-8f);
        store.SetFloat("huge", FLT_MAX);
        // The smallest float above zero. Together with FLT_MAX it covers both ends of the range,
        // and the values must come back bit for bit.
        store.SetFloat("denormal", FLT_TRUE_MIN);
        store.SetString("name", unicode);
        store.SetString("empty", "");
        store.SetString("\u00e9t\u00e9 key", "v");
        EXPECT_TRUE(store.Dirty());
        ASSERT_TRUE(store.Save());
        EXPECT_FALSE(store.Dirty());
    }
    SettingsStore reloaded(file_);
    EXPECT_EQ(reloaded.GetInt("laps"), 3);
    EXPECT_EQ(reloaded.GetInt("min"), INT_MIN);
    EXPECT_EQ(reloaded.GetInt("max"), INT_MAX);
    EXPECT_EQ(reloaded.GetFloat("volume", -1.f), 1.0f);
    EXPECT_EQ(reloaded.GetInt("volume", -7), -7) << "1.0 must come back as a float, not an int";
    EXPECT_EQ(reloaded.GetFloat("tenth"), 0.1f);
    EXPECT_EQ(reloaded.GetFloat("tiny"), -2.5e-8f);
    EXPECT_EQ(reloaded.GetFloat("huge"), FLT_MAX);
    EXPECT_EQ(reloaded.GetFloat("denormal"), FLT_TRUE_MIN);
    EXPECT_EQ(reloaded.GetString("name"), unicode);
    EXPECT_TRUE(reloaded.HasKey("empty"));
    // A stored empty string is a value, so the default must not replace it.
    EXPECT_EQ(reloaded.GetString("empty", "def"), "");
    EXPECT_EQ(reloaded.GetString("\u00e9t\u00e9 key"), "v");
    // Loading fills the store but is not a change that needs saving.
    EXPECT_FALSE(reloaded.Dirty());

    // One flat object, four-space indent, insertion order, floats readable as floats.
    const std::string text = ReadFile(file_).value();
    // rfind with position 0 can only match at the very start, so this is a "begins with" test.
    EXPECT_EQ(text.rfind("{\n    \"laps\": 3,\n", 0), 0u) << text;
    EXPECT_NE(text.find("\"volume\": 1.0,"), std::string::npos) << text;
    // 0.1f is really about 0.100000001. The text has to use the short form that still reads back
    // to the same float.
    EXPECT_NE(text.find("\"tenth\": 0.1,"), std::string::npos) << text;
}

TEST_F(SettingsStoreTest, ReadingAsAnotherTypeGivesTheDefault) {
    SettingsStore store(file_);
    store.SetInt("i", 4);
    store.SetFloat("f", 4.0f);
    store.SetString("s", "4");
    // Each key is read as all three types, and only the matching one may give the value. Nothing
    // is converted: the int 4 is not readable as a float, nor the string "4" as an int.
    for (const char* key : {"i", "f", "s", "missing"}) {
        const std::string k = key;
        SCOPED_TRACE(k);
        EXPECT_EQ(store.GetInt(k, -1), k == "i" ? 4 : -1);
        EXPECT_EQ(store.GetFloat(k, -1.f), k == "f" ? 4.0f : -1.f);
        EXPECT_EQ(store.GetString(k, "def"), k == "s" ? "4" : "def");
    }
    // Setting another type replaces the key's type.
    store.SetString("i", "now text");
    EXPECT_EQ(store.GetInt("i", -1), -1);
    EXPECT_EQ(store.GetString("i"), "now text");
}

TEST_F(SettingsStoreTest, DeletedKeysStayDeletedAfterReload) {
    {
        SettingsStore store(file_);
        store.SetInt("a", 1);
        store.SetInt("b", 2);
        store.SetString("c", "x");
        ASSERT_TRUE(store.Save());
        store.DeleteKey("b");
        // Deleting an absent key is allowed and does nothing.
        store.DeleteKey("never there");
        EXPECT_FALSE(store.HasKey("b"));
        EXPECT_TRUE(store.HasKey("a"));
        ASSERT_TRUE(store.Save());
    }
    {
        SettingsStore store(file_);
        EXPECT_TRUE(store.HasKey("a"));
        EXPECT_FALSE(store.HasKey("b"));
        EXPECT_EQ(store.GetInt("b", 9), 9);
        // Clears memory only. The Save below is what makes the third store find nothing.
        store.DeleteAll();
        for (const char* key : {"a", "b", "c"}) EXPECT_FALSE(store.HasKey(key)) << key;
        ASSERT_TRUE(store.Save());
    }
    SettingsStore store(file_);
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_FALSE(store.HasKey("c"));
}

TEST_F(SettingsStoreTest, ListenerHearsRealChangesOnly) {
    SettingsStore store(file_);
    std::vector<std::string> heard;
    store.SetChangeListener([&](const std::string& key) { heard.push_back(key); });
    store.SetInt("a", 1);
    store.SetInt("a", 1);       // same value: nothing to tell
    store.SetFloat("a", 1.0f);  // same number, new type: a change
    store.SetString("b", "x");
    store.SetString("b", "x");
    store.DeleteKey("missing");
    store.DeleteKey("a");
    store.SetInt("c", 2);
    // Reports each key it removes, in insertion order. Key a is already gone, so only b and c are
    // heard.
    store.DeleteAll();
    // The calls heard are SetInt a, SetFloat a, SetString b, DeleteKey a, SetInt c, then b and c
    // from DeleteAll: seven in all, which the revision must equal.
    EXPECT_EQ(heard, (std::vector<std::string>{"a", "a", "b", "a", "c", "b", "c"}));
    EXPECT_EQ(store.revision(), heard.size()) << "the revision moves with every change, only then";
}

TEST_F(SettingsStoreTest, MissingFileIsAQuietEmptyStore) {
    LogCapture capture;
    SettingsStore store(file_);
    EXPECT_FALSE(store.HasKey("anything"));
    EXPECT_TRUE(capture.Lines().empty());
    // Opening a store must not create its file.
    EXPECT_FALSE(fs::exists(file_));
}

TEST_F(SettingsStoreTest, EmptyPathKeepsTheStoreInMemory) {
    const fs::path previous = fs::current_path();
    // The working directory belongs to the whole process, so it is put back before the final
    // checks and before the folder is removed.
    fs::current_path(dir_);  // where a stray temporary would land
    LogCapture capture;
    SettingsStore store{fs::path()};
    store.SetInt("laps", 2);
    // With no path there is nothing to write, yet Save succeeds and clears the dirty flag, so
    // callers need no special case.
    EXPECT_TRUE(store.Save());
    EXPECT_FALSE(store.Dirty());
    EXPECT_EQ(store.GetInt("laps"), 2);
    fs::current_path(previous);
    EXPECT_TRUE(capture.Lines().empty());
    EXPECT_TRUE(FolderNames().empty());
}

TEST_F(SettingsStoreTest, CorruptFileIsMovedAsideWithNumberedSuffix) {
    WriteRaw("{\"laps\": 3,");  // cut off mid-write by an old build
    {
        LogCapture capture;
        SettingsStore store(file_);
        EXPECT_FALSE(store.HasKey("laps"));
        ASSERT_EQ(capture.Count(LogLevel::Warning), 1);
        EXPECT_TRUE(capture.Contains("Settings store " + file_.string() + " is unreadable ("));
        EXPECT_TRUE(capture.Contains("; kept as " + file_.string() + ".corrupt, starting empty"));
        store.SetInt("laps", 4);
        // The bad file has already been renamed, so this save creates a new settings.json and
        // leaves the kept copy alone.
        ASSERT_TRUE(store.Save());
    }
    EXPECT_EQ(ReadFile(dir_ / "settings.json.corrupt"), "{\"laps\": 3,");
    EXPECT_EQ(SettingsStore(file_).GetInt("laps"), 4);

    // Replaces the good file with a second bad one while .corrupt is taken, which forces the
    // numbered name.
    WriteRaw("garbage");
    {
        LogCapture capture;
        SettingsStore store(file_);
        EXPECT_FALSE(store.HasKey("laps"));
        EXPECT_TRUE(capture.Contains("kept as " + file_.string() + ".corrupt.1"));
    }
    EXPECT_EQ(ReadFile(dir_ / "settings.json.corrupt"), "{\"laps\": 3,") << "first copy kept";
    EXPECT_EQ(ReadFile(dir_ / "settings.json.corrupt.1"), "garbage");
    // This time nothing was saved after the move, so no settings file is left.
    EXPECT_FALSE(fs::exists(file_));
}

TEST_F(SettingsStoreTest, AnythingButAJsonObjectIsSetAside) {
    // Covers valid JSON that is not an object, empty and blank text, trailing text, invalid UTF-8,
    // a zero byte and very deep nesting. The zero-byte string needs its explicit length of 9, or
    // it would end at that byte.
    const std::vector<std::string> contents = {
        "[1, 2]",
        "42",
        "\"text\"",
        "null",
        "",
        "   ",
        "{\"a\": 1} trailing",
        "\xff\xfe{}",
        "{\"bad utf8\": \"\xc3\x28\"}",
        std::string("{\"a\":\0 1}", 9),
        "{\"a\": 1, \"b\": " + std::string(100000, '[') + std::string(100000, ']') + "}",
    };
    for (const std::string& content : contents) {
        SCOPED_TRACE(::testing::PrintToString(content));
        WriteRaw(content);
        LogCapture capture;
        SettingsStore store(file_);
        EXPECT_TRUE(capture.Contains("is unreadable"));
        EXPECT_FALSE(store.HasKey("a"));
        EXPECT_FALSE(fs::exists(file_));
        // Starts the next round with an empty folder, so copies set aside earlier do not pile up.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
}

TEST_F(SettingsStoreTest, UnsupportedMembersAreSkippedOneWarningEach) {
    // Seven members cannot be stored. 1e300 is beyond the float range of about 3.4e38, and
    // 4294967296 is 2^32, which would become 0 if cut to 32 bits, so both must be refused and not
    // squeezed in.
    WriteRaw(R"({"laps": 2, "list": [1], "nested": {"x": 1}, "flag": true, "none": null,
                "name": "ok", "far": 1e300, "wide": 4294967296, "neg": -4294967296,
                "volume": 0.5})");
    LogCapture capture;
    SettingsStore store(file_);
    EXPECT_EQ(capture.Count(LogLevel::Warning), 7);
    for (const char* key : {"list", "nested", "flag", "none", "far", "wide", "neg"}) {
        EXPECT_FALSE(store.HasKey(key)) << key;
        EXPECT_TRUE(capture.Contains(std::string("\"") + key + "\"")) << key;
    }
    EXPECT_EQ(store.GetInt("laps"), 2);
    EXPECT_EQ(store.GetString("name"), "ok");
    EXPECT_EQ(store.GetFloat("volume"), 0.5f);
    EXPECT_TRUE(fs::exists(file_)) << "a valid object is not set aside";
    EXPECT_EQ(FolderNames(), std::set<std::string>{"settings.json"});
}

TEST_F(SettingsStoreTest, FailedSaveKeepsTheStoreDirty) {
    // The parent folder does not exist, so the write has to fail.
    SettingsStore store(dir_ / "no such folder" / "settings.json");
    store.SetInt("laps", 1);
    LogCapture capture;
    EXPECT_FALSE(store.Save());
    // Staying dirty tells the caller that the change is still unsaved and a later Save has work to
    // do.
    EXPECT_TRUE(store.Dirty());
    EXPECT_TRUE(capture.Contains("no such folder"));
    EXPECT_EQ(capture.Count(LogLevel::Error), 1);
}

TEST_F(SettingsStoreTest, NonFiniteFloatsAreRefused) {
    SettingsStore store(file_);
    store.SetFloat("v", 2.0f);
    LogCapture capture;
    // JSON has no way to write NaN or infinity. Each attempt logs one warning and leaves the
    // earlier 2.0 in place.
    for (float bad :
         {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
          -std::numeric_limits<float>::infinity()}) {
        store.SetFloat("v", bad);
        EXPECT_EQ(store.GetFloat("v"), 2.0f);
    }
    EXPECT_EQ(capture.Count(LogLevel::Warning), 3);
}

}  // namespace
}  // namespace eng
