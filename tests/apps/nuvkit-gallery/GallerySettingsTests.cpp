// The settings screen through the gallery's executable, end to end: the maker's other apps from a
// loopback HTTPS service, each row tapped by a script, the effect lines in order and a picture of
// each sheet.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/ui/BitmapImage.h"
#include "platform/ui/Views.h"
#include "tests/apps/nuvkit-gallery/GalleryProcess.h"
#include "tests/support/TestHttpsServer.h"

namespace {

namespace ui = platform::ui;
using testsupport::drawnLabels;
using testsupport::fileContents;
using testsupport::visibleLabel;

// A 60 by 60 point square of one solid colour at scale 1, encoded as PNG and served as each app
// icon; value() assumes both the render and the encoding succeed.
std::string iconPng() {
    const auto picture = ui::Renderer::render(
        ui::color(ui::Color(platform::ColorValue{0.9, 0.5, 0.1, 1})), {60, 60}, {}, 1);
    const auto png = picture.value().pngBytes();
    return std::string(png.value().begin(), png.value().end());
}

// Each test gets its own HTTPS server and scratch folder, and the constructor sets the server's
// answers before any run starts the gallery.
class GallerySettings : public testing::Test {
  protected:
    GallerySettings() {
        // The list names three apps; judging by the expected URLs, the first is the gallery's own
        // app. imgBase points back at this server so the icons are fetched from it.
        server.answer("POST", "/api/v1/more-app.php", 200,
                      R"({"status":"success","imgBase":")" + server.url("/icons/") +
                          R"(","apps":[{"id":"6450000001","name":"Tallyra"},)"
                          R"({"id":"6450000002","name":"Nuv Notes"},)"
                          R"({"id":"6450000003","name":"Nuv Timer"}]})");
        // Only the other two apps get icons: the own app is left out of the shown list, so no
        // request for its icon is expected.
        for (const char* icon : {"/icons/6450000002.png", "/icons/6450000003.png"}) {
            server.answer("GET", icon, 200, iconPng(), "image/png");
        }
    }

    // Writes the script, then starts `render settings` with it plus any extra options, and points
    // the gallery's service origin at this server.
    std::unique_ptr<testsupport::ChildProcess> run(const std::string& script,
                                                   std::vector<std::string> options = {}) {
        {
            // Scoped so the script is flushed and closed before the child reads it.
            std::ofstream file(scratch.folder / "steps.txt");
            file << script;
        }
        std::vector<std::string> arguments{"render", "settings", "--script",
                                           (scratch.folder / "steps.txt").string()};
        arguments.insert(arguments.end(), options.begin(), options.end());
        // The server names its certificate in SSL_CERT_FILE, which the child inherits.
        return testsupport::runGallery(arguments, {"TALLYRA_SERVICE_ORIGIN=" + server.origin()});
    }

    std::string file(const char* name) const { return (scratch.folder / name).string(); }

    testsupport::TestHttpsServer server;
    const testsupport::Scratch scratch;
};

// The script taps each row in turn and saves a tree or picture while a sheet is up; the waits give
// each sheet time to arrive or leave.
TEST_F(GallerySettings, eachRowTappedPrintsItsEffectAndEachSheetIsDrawn) {
    const auto gallery =
        run("wait 0\n"
            "tree " +
            file("settings.json") +
            "\n"
            "tap-text Rate Application\n"
            "tap-text More Applications\n"
            "tap-text Share Application\n"
            "wait 0.5\n"
            "png " +
            file("share.png") +
            "\n"
            "tree " +
            file("share.json") +
            "\n"
            "tap-text Copy\n"
            "wait 0.5\n"
            "tap-text Feedback\n"
            "wait 0.5\n"
            // The frame at which the mail client took the draft: the sheet
            // leaves from here.
            "png " +
            file("mail.png") +
            "\n"
            "tree " +
            file("mail.json") +
            "\n"
            "wait 0.5\n"
            "tap-text Download\n");
    ASSERT_EQ(gallery->waitForExit(), 0) << gallery->standardError();
    // The cover line comes from the settings screen being shown. Rating, more apps and download
    // open URLs. Copy puts the app page on the clipboard and dismisses its sheet. Feedback's sheet
    // saves the draft before it leaves. The id in the last URL shows which row's Download was
    // tapped.
    EXPECT_EQ(testsupport::linesOf(gallery->standardOutput()),
              (std::vector<std::string>{
                  "present cover",
                  "open-url https://apps.tallyra.app/app/6450000001?action=write-review",
                  "open-url https://apps.tallyra.app/developer/id1650000000",
                  "present sheet",
                  "copy https://apps.tallyra.app/app/6450000001",
                  "dismiss sheet",
                  "present sheet",
                  "mail support@tallyra.app App Feedback Tallyra",
                  "mail-result saved",
                  "dismiss sheet",
                  "open-url https://apps.tallyra.app/app/6450000002",
              }));

    // The list under the rows: the apps but the gallery's own, their icons fetched once each.
    const auto settings = drawnLabels(file("settings.json"));
    EXPECT_TRUE(visibleLabel(settings, "MORE APPLICATIONS"));
    EXPECT_TRUE(visibleLabel(settings, "Nuv Notes"));
    EXPECT_TRUE(visibleLabel(settings, "Nuv Timer"));
    EXPECT_FALSE(visibleLabel(settings, "Tallyra"));
    // Three requests in all: the list once and one icon for each shown app, with none repeated.
    EXPECT_EQ(server.requestCount(), 3u) << "one list, two icons";

    // The share sheet offers the app's page; the mail sheet shows the draft.
    const auto share = drawnLabels(file("share.json"));
    for (const char* label : {"https://apps.tallyra.app/app/6450000001", "Copy", "Open", "Mail"}) {
        EXPECT_TRUE(visibleLabel(share, label)) << label;
    }
    const auto mail = drawnLabels(file("mail.json"));
    for (const char* label : {"support@tallyra.app", "App Feedback Tallyra"}) {
        EXPECT_TRUE(visibleLabel(mail, label)) << label;
    }
    // Both pictures are taken at the default 390 by 844 points and scale 3, so each is 1170 by
    // 2532 pixels.
    for (const char* picture : {"share.png", "mail.png"}) {
        const auto decoded = ui::BitmapImage::fromPng(fileContents(file(picture)));
        ASSERT_TRUE(decoded) << picture << ": " << decoded.error();
        EXPECT_EQ(decoded.value()->pixelWidth(), 1170) << picture;
        EXPECT_EQ(decoded.value()->pixelHeight(), 2532) << picture;
    }
}

// The header presents a second cover over the settings cover and Close dismisses only that one, so
// the tree written at the end shows the settings rows again.
TEST_F(GallerySettings, theHeaderOpensTheHostsPageFullScreenAndItClosesItself) {
    const auto gallery =
        run("tap-text Tallyra Pro\n"
            "wait 0.5\n"
            "tree " +
                file("pro.json") +
                "\n"
                "tap-text Close\n"
                "wait 0.5\n",
            {"--tree", file("back.json")});
    ASSERT_EQ(gallery->waitForExit(), 0) << gallery->standardError();
    EXPECT_EQ(testsupport::linesOf(gallery->standardOutput()),
              (std::vector<std::string>{"present cover", "present cover", "dismiss cover"}));
    EXPECT_TRUE(
        visibleLabel(drawnLabels(file("pro.json")), "Every currency in the widget, and no ads."));
    EXPECT_TRUE(visibleLabel(drawnLabels(file("back.json")), "Rate Application"));
}

TEST_F(GallerySettings, aServiceThatCannotBeReachedPrintsTheErrorAndShowsNoList) {
    // The server drops the list request, so the fetch fails and its transport error is printed as
    // an effect line; the run itself still exits with 0.
    server.resetConnection("POST", "/api/v1/more-app.php");
    const auto gallery = run("wait 0\n", {"--tree", file("settings.json")});
    ASSERT_EQ(gallery->waitForExit(), 0) << gallery->standardError();
    EXPECT_EQ(
        testsupport::linesOf(gallery->standardOutput()),
        (std::vector<std::string>{
            "present cover", "transport error (curl 56): Recv failure: Connection reset by peer"}));
    // Without a list, the section heading is not drawn either.
    EXPECT_FALSE(visibleLabel(drawnLabels(file("settings.json")), "MORE APPLICATIONS"));
}

}  // namespace
