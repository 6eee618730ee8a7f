#pragma once

#include "catalogue/DeviceInfo.h"
#include "imaging/TextLayer.h"
#include "session/LogoEditor.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace tavolet::web {

// What the page hands over and gets back, in plain values; WebBindings.cpp
// turns them into JavaScript objects.

// The outcome of reading a catalogue: the names for the list, in order, and
// the texts to show (already in the page's language).
struct CatalogueResult {
    std::vector<std::string> names;  // UTF-8
    std::string fatal;
    std::string warning;
};

// One file read from the card, relative to the card's root.
struct CardFile {
    std::string path;
    std::vector<std::uint8_t> bytes;
};

// `files` (card-relative paths; other than the card's logo files passed
// over) as the only files of `folder` in the module's memory, for the core's
// readers of a card.
void PutInMemoryCard(const std::filesystem::path& folder, const std::vector<CardFile>& files);

// The page's view of the reader screen: the whole screen in the reader's
// gray levels at the zoom shown, RGBA, the preview at its place on white.
// Magnified views are drawn 1:1 and enlarged by the page in whole blocks.
struct ScreenImage {
    int width = 0;
    int height = 0;
    int blockFactor = 1;  // view pixels per image pixel
};

// LogoEditor for the page: the same commands, plus the buffers the page
// reads pictures from and draws the screen with.
class WebEditor {
public:
    WebEditor();

    // Reads `bytes` as a devices.ini named `shownName` and starts a fresh
    // editor over its models. The old models stay when nothing could be read.
    CatalogueResult LoadCatalogue(const std::string& bytes, const std::string& shownName);
    // The reading alone: what LoadCatalogue would show, and the models.
    struct ReadModels {
        CatalogueResult result;
        std::vector<DeviceInfo> table;
    };
    static ReadModels ReadCatalogue(const std::string& bytes, const std::string& shownName);

    // The rasteriser every editor draws its text layers with, kept across
    // catalogues.
    void SetTextRasterizer(std::unique_ptr<TextRasterizer> rasterizer);

    LogoEditor& Editor() { return *editor_; }
    const LogoEditor& Editor() const { return *editor_; }

    // Room for a decoded picture of width × height RGBA pixels, or the
    // reason it is refused (too large, no pixels); the pixels go to
    // PictureBuffer() and PutPicture() then takes them.
    std::string ReservePicture(int width, int height);
    // The reason a decoded picture of width × height would be refused, or
    // nothing: asked before the browser decodes it.
    static std::string PictureSizeRefusal(int width, int height);
    std::uint8_t* PictureBuffer() { return rgba_.data(); }
    std::size_t PictureBufferSize() const { return rgba_.size(); }
    // The reserved picture, on white where it is transparent, into the
    // current slot; the buffer is given back.
    bool PutPicture();

    // Draws the current slot's screen, its text layer included, at the
    // view's zoom into ScreenPixels().
    ScreenImage DrawScreen();
    const std::vector<std::uint8_t>& ScreenPixels() const { return screen_; }

    // The card's logo, from the files the page read out of the folder the
    // user picked (paths relative to the card's root; others are passed
    // over), into the slots as LogoEditor::OpenCardLogo does.
    UserMessages OpenCardLogo(const std::vector<CardFile>& files);

    // What writing the logo of what is shown does to a card, the digests
    // taken: the page carries it out itself.
    CardPlan CreatePlan() const;

private:
    std::unique_ptr<TextRasterizer> rasterizer_;
    std::unique_ptr<LogoEditor> editor_;
    int pictureWidth_ = 0;
    int pictureHeight_ = 0;
    std::vector<std::uint8_t> rgba_;
    Bitmap composed_;
    std::vector<std::uint8_t> reduced_;
    ReduceScratch reduceScratch_;
    std::vector<std::uint8_t> screen_;
};

}  // namespace tavolet::web
