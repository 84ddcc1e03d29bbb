#pragma once
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace bf {

// A TrueType font for labels, through SDL_ttf (no window needed). Layout uses metrics in em
// (multiply by the font size); glyphs are rasterised on demand into atlas textures, at a few
// pixel sizes so text stays sharp both small and large.
class Font {
  public:
    // One glyph picture in an atlas. `offset` is its lower-left corner from the pen on the
    // baseline and `size` its size, both in em.
    struct Glyph {
        const Texture* texture = nullptr;
        Vec2 uvMin{0.0f}, uvMax{0.0f};  // texture space, (0, 0) top-left
        Vec2 offset{0.0f}, size{0.0f};
    };

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Opens a font file; null (and one error line) when it cannot be read.
    static std::shared_ptr<Font> Load(const std::string& path);

    // Where the label font is looked for: a file named by the player (BONEFIELD_FONT), then
    // the system's font folders and their sub-folders for the first of `fileNames`.
    struct Search {
        std::string overridePath;
        std::vector<std::string> folders;
        std::vector<std::string> fileNames;
    };
    // DejaVu Sans Bold (fonts-dejavu-core, installed by scripts/setup.sh), else DejaVu Sans,
    // in the XDG data folders' "fonts" (the user's first, then /usr/local/share, /usr/share).
    static Search DefaultSearch();
    // The font file a search finds: the override when it is a file, else the first name found,
    // in the order of `fileNames` then `folders`; "" when there is none.
    static std::string Find(const Search& search);
    // Opens the font a search finds. When there is none, or it will not open, null with one
    // error line saying what was looked for.
    static std::shared_ptr<Font> LoadFirst(const Search& search);
    // The game's label font (LoadFirst of DefaultSearch), looked for once. Without it labels
    // lay out with plain fallback metrics and draw only their icons.
    static std::shared_ptr<Font> Default();
    static constexpr const char* DEFAULT_PATH = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    const std::string& path() const { return path_; }
    float ascent() const { return ascent_; }    // above the baseline
    float descent() const { return descent_; }  // below the baseline, positive
    float lineHeight() const { return lineHeight_; }
    bool HasGlyph(char32_t cp) const;
    float Advance(char32_t cp) const;
    float Kerning(char32_t left, char32_t right) const;
    // The glyph rasterised for about `pixelSize` pixels per em; null for blanks and when the
    // font has no picture for it.
    const Glyph* GetGlyph(char32_t cp, float pixelSize);
    // The raster size used for a wanted pixel size.
    static int RasterSizeFor(float pixelSize);
    // Atlas pages made so far (all sizes).
    std::vector<const Texture*> atlasPages() const;

    static constexpr int ATLAS_SIZE = 512;

  private:
    struct Face;
    struct Atlas {
        std::vector<std::shared_ptr<Texture>> pages;
        int x = 0, y = 0, rowHeight = 0;  // the shelf being filled on the last page
        std::unordered_map<char32_t, Glyph> glyphs;
        std::unordered_map<char32_t, bool> blank;
        Face* face = nullptr;
    };
    Font() = default;
    static std::shared_ptr<Font> Open(const std::string& path, bool quiet);
    Face* FaceAt(int rasterSize, bool quiet = false);
    bool Place(Atlas& atlas, int w, int h, int& x, int& y);

    std::string path_;
    Face* metrics_ = nullptr;
    float ascent_ = 0.8f, descent_ = 0.2f, lineHeight_ = 1.17f;
    std::map<int, std::unique_ptr<Face>> faces_;
    std::map<int, Atlas> atlases_;
    mutable std::unordered_map<char32_t, float> advances_;
};

using FontRef = std::shared_ptr<Font>;

}  // namespace bf
