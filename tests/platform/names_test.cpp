// A misspelt name is reported, never taken for an empty kind, no image or silence: from a
// scene file as a data error with its file and line, from code as a NameError.
#include "platform/data_error.h"
#include "platform/runtime.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace kv;

namespace {

// The image goes in before the kind, because looking up an id that isn't there throws, and a throw
// in the constructor would fail the test before its body starts. The three names here are the
// right spellings of the misspelt ones below.
struct Names : ::testing::Test {
    Runtime rt;
    Names() {
        ImageInfo block;
        block.name = "block";
        rt.images().add(block);
        rt.sound().add({"ping", 100, ""});
        rt.define_kind("piece").image = rt.images().id("block");
    }
};

TEST_F(Names, AnUnknownNameInCodeIsANameErrorThatSaysWhichName) {
    // Each call is wrapped in a lambda so that nothing throws while the table is being built; the
    // error comes inside the loop's try.
    struct Case {
        const char* what;
        std::function<void()> call;
        const char* message;
    } cases[] = {
        {"kind id", [&] { (void)rt.kind_id("peice"); }, "unknown kind 'peice'"},
        {"kind table", [&] { (void)rt.kind("peice"); }, "unknown kind 'peice'"},
        {"create", [&] { rt.create("peice", 0, 0); }, "unknown kind 'peice'"},
        {"create by an id never resolved", [&] { rt.create(-1, 0, 0); }, "no kind has the id -1"},
        {"count", [&] { (void)rt.count("peice"); }, "unknown kind 'peice'"},
        {"define twice", [&] { rt.define_kind("piece"); }, "kind 'piece' is defined twice"},
        {"image", [&] { (void)rt.images().id("blok"); }, "unknown image 'blok'"},
        {"play", [&] { rt.sound().play("pnig"); }, "unknown sound 'pnig'"},
        {"stop", [&] { rt.sound().stop("pnig"); }, "unknown sound 'pnig'"},
        {"is playing", [&] { (void)rt.sound().is_playing("pnig"); }, "unknown sound 'pnig'"},
    };
    for (const Case& c : cases) {
        try {
            c.call();
            ADD_FAILURE() << c.what << ": no error";
        } catch (const NameError& e) {
            // The whole message is compared, so a change of wording in the runtime must be made
            // here too.
            EXPECT_EQ(std::string(e.what()), c.message) << c.what;
        }
    }
    // The one kind is the fixture's "piece": neither the failed look-ups nor the refused second
    // definition may leave an entry behind.
    EXPECT_EQ(rt.kind_count(), 1) << "no look-up made a kind";
    EXPECT_NO_THROW(rt.sound().play("ping"));
}

TEST_F(Names, AnUnknownKindOrImageInASceneIsADataErrorAtItsLine) {
    struct Case {
        const char* text;
        int line;
        const char* message;
    } cases[] = {
        {"piece 0 0\npeice 64 0\n", 2, "unknown kind 'peice'"},
        {"legend p peice\ngrid 0 64\n. p\nend\n", 3, "unknown kind 'peice'"},
        {"# the backdrop\n\nbackdrop blok\n", 3, "unknown image 'blok'"},
    };
    for (const Case& c : cases) {
        Runtime one;
        ImageInfo block;
        block.name = "block";
        one.images().add(block);
        one.define_kind("piece");
        // Parsing stays outside the try: it must accept unknown names, which are only looked up by
        // the check or on entering the scene.
        one.add_scene("room", parse_scene("room", "room.scene", c.text));
        try {
            one.validate_scenes();
            ADD_FAILURE() << c.text << ": no error";
        } catch (const DataError& e) {
            EXPECT_EQ(e.file(), "room.scene");
            EXPECT_EQ(e.line(), c.line) << c.text;
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        // Entering the scene without the check reports it the same way.
        EXPECT_THROW(one.start_scene_now("room"), DataError) << c.text;
    }
}

} // namespace
