#include "EditorFixtures.h"
#include "catalogue/OutputKind.h"
#include "imaging/Render.h"
#include "session/LogoEditor.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace tavolet {
namespace {

using testsupport::Model;

DeviceInfo Calibrated(int bpp, std::vector<double> grays) {
    DeviceInfo device = Model(OutputKind::CardFiles, 60, 80, bpp, "Calibrated");
    device.grays = std::move(grays);
    return device;
}

struct GraysCase {
    int bpp;
    std::vector<double> grays;
};

TEST(ReaderViewGrays, EachLevelAtItsPanelGrayAndTheGraysBetweenInOrder) {
    const std::vector<GraysCase> cases = {
        {1, {0, 100}},
        {2, {0, 20, 35, 100}},
        {3, {0, 10, 20, 30, 40, 50, 80, 100}},
        {4, {0, 40, 70, 100}},  // sparse points for many levels
        {8, {0, 5, 10, 20, 30, 40, 50, 55, 60, 65, 70, 75, 80, 85, 90, 95, 100}},
    };
    for (const GraysCase& c : cases) {
        SCOPED_TRACE(c.bpp);
        const DeviceInfo device = Calibrated(c.bpp, c.grays);
        const std::vector<std::uint8_t> panel = PanelGrays(device);
        const std::vector<std::uint8_t> shown = ReaderViewGrays(device);
        ASSERT_EQ(shown.size(), 256u);
        for (std::size_t level = 0; level < panel.size(); ++level) {
            EXPECT_EQ(shown[static_cast<std::size_t>(PreviewGray(static_cast<int>(level), c.bpp))], panel[level])
                << level;
        }
        for (std::size_t gray = 1; gray < shown.size(); ++gray) EXPECT_LE(shown[gray - 1], shown[gray]) << gray;
        EXPECT_EQ(shown.back(), panel.back());
    }
}

TEST(ReaderViewGrays, NoneWithoutMeasuredGrays) {
    EXPECT_TRUE(ReaderViewGrays(Model(OutputKind::CardFiles, 60, 80, 4, "Plain")).empty());
}

TEST(PreviewViewSetting, NamesGoBackToTheirViewsAndOtherTextIsNone) {
    for (const PreviewView view : {PreviewView::ideal, PreviewView::reader}) {
        EXPECT_EQ(PreviewViewOfSetting(PreviewViewSetting(view)), view);
    }
    for (const char* other : {"", "Reader", "measured", "reader "}) EXPECT_FALSE(PreviewViewOfSetting(other)) << other;
}

class NoQuestions : public EditorQuestions {
public:
    bool ConfirmClearPictures() override { return true; }
    bool ConfirmDropShutdown(const std::string&) override { return true; }
};

struct ViewCase {
    const char* what;
    std::size_t model;  // 0 none, 1 without grays, 2 with
    PreviewView chosen;
    bool canShowReader;
    PreviewView shown;
    const char* note;
};

TEST(EditorPreviewView, TheReaderViewShowsOnlyForAModelWithMeasuredGrays) {
    const DeviceInfo calibrated = Calibrated(2, {0, 20, 35, 100});
    const std::vector<ViewCase> cases = {
        {"no model", 0, PreviewView::reader, false, PreviewView::ideal, nullptr},
        {"without grays, ideal", 1, PreviewView::ideal, false, PreviewView::ideal, kIdealViewShownText},
        {"without grays, reader chosen", 1, PreviewView::reader, false, PreviewView::ideal, kIdealViewShownText},
        {"with grays, ideal", 2, PreviewView::ideal, true, PreviewView::ideal, kIdealViewShownText},
        {"with grays, reader", 2, PreviewView::reader, true, PreviewView::reader, kReaderViewShownText},
    };
    for (const ViewCase& c : cases) {
        SCOPED_TRACE(c.what);
        LogoEditor editor({Model(OutputKind::CardFiles, 60, 80, 2, "Plain"), calibrated});
        NoQuestions questions;
        editor.ChooseModel(c.model, questions);
        const std::uint64_t before = editor.View().revision;
        editor.ChooseView(c.chosen);
        const EditorView view = editor.View();
        EXPECT_EQ(view.revision != before, c.chosen != PreviewView::ideal);
        EXPECT_EQ(view.chosenView, c.chosen);
        EXPECT_EQ(view.canShowReaderView, c.canShowReader);
        EXPECT_EQ(view.shownView, c.shown);
        EXPECT_EQ(view.shownGrays,
                  c.shown == PreviewView::reader ? ReaderViewGrays(calibrated) : std::vector<std::uint8_t>{});
        EXPECT_STREQ(view.viewNote, c.note);
    }
}

TEST(EditorPreviewView, TheChoiceIsKeptAcrossAModelWithoutGrays) {
    LogoEditor editor({Model(OutputKind::CardFiles, 60, 80, 2, "Plain"), Calibrated(2, {0, 20, 35, 100})});
    NoQuestions questions;
    editor.ChooseView(PreviewView::reader);
    editor.ChooseModel(1, questions);
    EXPECT_EQ(editor.View().shownView, PreviewView::ideal);
    editor.ChooseModel(2, questions);
    EXPECT_EQ(editor.View().shownView, PreviewView::reader);
    editor.ChooseView(PreviewView::ideal);
    EXPECT_EQ(editor.View().shownView, PreviewView::ideal);
    EXPECT_TRUE(editor.View().shownGrays.empty());
}

TEST(EditorPreviewView, AModelMeasuredAgainIsShownWithItsNewGrays) {
    const DeviceInfo plain = Model(OutputKind::CardFiles, 60, 80, 2, "Calibrated");
    LogoEditor editor({plain});
    NoQuestions questions;
    editor.ChooseModel(1, questions);
    editor.ChooseView(PreviewView::reader);
    ASSERT_FALSE(editor.View().canShowReaderView);
    editor.ReplaceModels({Calibrated(2, {0, 20, 35, 100})}, "Calibrated");
    EXPECT_EQ(editor.View().modelIndex, 1u);
    ASSERT_NE(editor.Session().Device(), nullptr);
    EXPECT_EQ(editor.Session().Device()->grays, (std::vector<double>{0, 20, 35, 100}));
    EXPECT_EQ(editor.View().shownView, PreviewView::reader);
}

}  // namespace
}  // namespace tavolet
