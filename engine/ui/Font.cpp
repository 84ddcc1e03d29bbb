/*
 * Loads a TrueType font through SDL_ttf and turns its glyphs into textured rectangles on demand.
 * Open keeps one large face for measuring, whose numbers are stored as fractions of the font size.
 * GetGlyph picks a raster size, renders the glyph once, crops it and has Place find room in that
 * size's atlas pages. Faces, advances, glyphs and failures are all remembered, so repeated lookups
 * are map reads. Default and LoadFirst decide which file is used.
 */
#include "engine/ui/Font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "engine/core/Log.h"

namespace bf {

namespace {
// Metrics are read at a large size, without hinting, so they scale to any size.
constexpr int METRIC_SIZE = 128;
constexpr int RASTER_SIZES[] = {16, 24, 32, 48, 64, 96, 128};
constexpr int PADDING = 1;  // clear pixels around each glyph, so filtering never bleeds

bool InitTtf() {
    // A static initialiser runs once, so a failed start is logged a single time and each later
    // call just gets false.
    static bool ok = [] {
        if (TTF_WasInit() || TTF_Init() == 0) return true;
        Log::Error("Fonts: SDL_ttf did not start ({}); labels draw nothing", TTF_GetError());
        return false;
    }();
    return ok;
}
}  // namespace

// Owns one opened size of the font file and closes it on destruction.
struct Font::Face {
    TTF_Font* font = nullptr;
    int size = 0;
    ~Face() {
        if (font) TTF_CloseFont(font);
    }
};

Font::~Font() = default;

std::shared_ptr<Font> Font::Load(const std::string& path) {
    return Open(path, false);
}

// Returns null when the file cannot be opened at the metric size. With quiet set the open failure
// is not logged here, so LoadFirst can report it in its own words.
std::shared_ptr<Font> Font::Open(const std::string& path, bool quiet) {
    if (!InitTtf()) return nullptr;
    std::shared_ptr<Font> f(new Font());
    f->path_ = path;
    Face* m = f->FaceAt(METRIC_SIZE, quiet);
    if (!m) return nullptr;
    // METRIC_SIZE is also a raster size and FaceAt shares faces by size, so glyphs drawn at 128
    // use this unhinted face as well.
    TTF_SetFontHinting(m->font, TTF_HINTING_NONE);
    f->metrics_ = m;
    const float em = static_cast<float>(METRIC_SIZE);
    f->ascent_ = static_cast<float>(TTF_FontAscent(m->font)) / em;
    // SDL_ttf gives the descent as a negative number below the baseline; it is stored as a
    // positive distance.
    f->descent_ = static_cast<float>(-TTF_FontDescent(m->font)) / em;
    f->lineHeight_ = static_cast<float>(TTF_FontLineSkip(m->font)) / em;
    return f;
}

// The override comes from the environment, then the user's font folder is listed ahead of the
// system ones. Variables that are set but empty count as unset.
Font::Search Font::DefaultSearch() {
    Search s;
    if (const char* env = std::getenv("BONEFIELD_FONT"); env && *env) s.overridePath = env;
    std::string dataHome;
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x)
        dataHome = x;
    else if (const char* home = std::getenv("HOME"); home && *home)
        dataHome = std::string(home) + "/.local/share";
    if (!dataHome.empty()) s.folders.push_back(dataHome + "/fonts");
    std::string dirs = "/usr/local/share:/usr/share";
    if (const char* x = std::getenv("XDG_DATA_DIRS"); x && *x) dirs = x;
    // Splits at colons and skips empty pieces: "/a::/b" gives "/a/fonts" and "/b/fonts". The last
    // piece has no colon, so end is held to the length and start then steps past it, which ends
    // the loop.
    for (size_t start = 0; start <= dirs.size();) {
        size_t end = std::min(dirs.find(':', start), dirs.size());
        if (end > start) {
            std::string folder = dirs.substr(start, end - start) + "/fonts";
            if (std::find(s.folders.begin(), s.folders.end(), folder) == s.folders.end())
                s.folders.push_back(folder);
        }
        start = end + 1;
    }
    s.fileNames = {"DejaVuSans-Bold.ttf", "DejaVuSans.ttf"};
    return s;
}

// File name order outranks folder order: the first name found in any folder beats the second name
// found in an earlier one. For the same name the earlier folder wins. Returns an empty string when
// nothing matches.
std::string Font::Find(const Search& search) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!search.overridePath.empty() && fs::is_regular_file(search.overridePath, ec))
        return search.overridePath;
    // One walk of each folder, in order; within a folder the first path in sorted order wins,
    // so the choice never depends on the order the file system lists things in.
    std::vector<std::string> found(search.fileNames.size());
    for (const std::string& folder : search.folders) {
        if (!fs::is_directory(folder, ec)) continue;
        std::vector<std::string> here(search.fileNames.size());
        fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
        for (; !ec && it != end; it.increment(ec)) {
            if (!it->is_regular_file(ec)) continue;
            std::string name = it->path().filename().string();
            for (size_t i = 0; i < search.fileNames.size(); ++i)
                if (name == search.fileNames[i] && (here[i].empty() || it->path().string() < here[i]))
                    here[i] = it->path().string();
        }
        ec.clear();
        for (size_t i = 0; i < found.size(); ++i)
            if (found[i].empty()) found[i] = here[i];
    }
    // found runs parallel to fileNames, so the first filled entry is the most preferred name.
    for (auto& path : found)
        if (!path.empty()) return path;
    return {};
}

std::shared_ptr<Font> Font::LoadFirst(const Search& search) {
    if (!InitTtf()) return nullptr;  // already said why
    std::string path = Find(search);
    // A file that was found but does not open ends the attempt; no other match is tried, and the
    // message below names that path.
    if (!path.empty())
        if (auto f = Open(path, true)) return f;
    std::string names;
    for (auto& n : search.fileNames) names += (names.empty() ? "" : " or ") + n;
    std::string folders;
    for (auto& d : search.folders) folders += (folders.empty() ? "" : ", ") + d;
    if (path.empty())
        Log::Error(
            "Fonts: no label font found ({} under {}; install fonts-dejavu-core or set BONEFIELD_FONT); "
            "labels show no text",
            names.empty() ? "no font names" : names, folders.empty() ? "no folders" : folders);
    else
        Log::Error("Fonts: the label font {} cannot be opened ({}); labels show no text", path,
                   TTF_GetError());
    return nullptr;
}

std::shared_ptr<Font> Font::Default() {
    // The outcome is kept for the whole run, a null one included, so a font installed later is not
    // noticed until a restart.
    static std::shared_ptr<Font> font = [] {
        Search s = DefaultSearch();
        // The usual place first, so a normal start walks no folders.
        if (s.overridePath.empty() && std::filesystem::is_regular_file(DEFAULT_PATH))
            if (auto f = Open(DEFAULT_PATH, true)) return f;
        return LoadFirst(s);
    }();
    return font;
}

Font::Face* Font::FaceAt(int size, bool quiet) {
    auto it = faces_.find(size);
    if (it != faces_.end()) return it->second.get();
    TTF_Font* font = TTF_OpenFont(path_.c_str(), size);
    if (!font) {
        if (!quiet) Log::Error("Fonts: cannot open {} ({})", path_, TTF_GetError());
        // The failure is cached as a null face, so the file is not opened again for this size and
        // the error is not repeated.
        faces_[size] = nullptr;
        return nullptr;
    }
    auto face = std::make_unique<Face>();
    face->font = font;
    face->size = size;
    Face* raw = face.get();
    faces_[size] = std::move(face);
    return raw;
}

bool Font::HasGlyph(char32_t cp) const {
    return metrics_ && TTF_GlyphIsProvided32(metrics_->font, static_cast<Uint32>(cp)) != 0;
}

// In fractions of the font size: 64 pixels at the metric size of 128 is 0.5. That is also the
// answer when the glyph cannot be measured, so text still moves forward.
float Font::Advance(char32_t cp) const {
    auto it = advances_.find(cp);
    if (it != advances_.end()) return it->second;
    float adv = 0.5f;
    int minx, maxx, miny, maxy, a;
    if (metrics_ &&
        TTF_GlyphMetrics32(metrics_->font, static_cast<Uint32>(cp), &minx, &maxx, &miny, &maxy, &a) == 0)
        adv = static_cast<float>(a) / static_cast<float>(METRIC_SIZE);
    advances_[cp] = adv;
    return adv;
}

float Font::Kerning(char32_t left, char32_t right) const {
    if (!metrics_) return 0.0f;
    int k =
        TTF_GetFontKerningSizeGlyphs32(metrics_->font, static_cast<Uint32>(left), static_cast<Uint32>(right));
    return static_cast<float>(k) / static_cast<float>(METRIC_SIZE);
}

// Takes the smallest size that reaches 95% of the request, allowing a slight enlargement: 25 needs
// 23.75 and gets 24, while 26 needs 24.7 and gets 32. Requests beyond the list get 128 and are
// scaled up.
int Font::RasterSizeFor(float pixelSize) {
    for (int s : RASTER_SIZES)
        if (static_cast<float>(s) >= pixelSize * 0.95f) return s;
    return RASTER_SIZES[std::size(RASTER_SIZES) - 1];
}

// Fills pages in rows from left to right, each row as high as its tallest glyph. A full row starts
// another below it, and a full page starts a new one. Earlier pages are never revisited, so a
// position handed out always belongs to the last page, which GetGlyph relies on. x and y are set
// only on success.
bool Font::Place(Atlas& atlas, int w, int h, int& x, int& y) {
    if (w > ATLAS_SIZE || h > ATLAS_SIZE) return false;
    if (atlas.pages.empty() || atlas.x + w > ATLAS_SIZE) {
        atlas.x = 0;
        atlas.y += atlas.rowHeight;
        atlas.rowHeight = 0;
    }
    if (atlas.pages.empty() || atlas.y + h > ATLAS_SIZE) {
        int n = static_cast<int>(atlas.pages.size());
        auto page = std::make_shared<Texture>(fmt::format("font atlas {} #{}", atlas.face->size, n),
                                              ATLAS_SIZE, ATLAS_SIZE, Color(1, 1, 1, 0));
        page->wrapMode = WrapMode::Clamp;
        atlas.pages.push_back(std::move(page));
        atlas.x = atlas.y = atlas.rowHeight = 0;
    }
    x = atlas.x;
    y = atlas.y;
    atlas.x += w;
    atlas.rowHeight = std::max(atlas.rowHeight, h);
    return true;
}

// Null means there is nothing to draw, whether the glyph is missing, failed to render or has no
// visible pixels. Such characters go into blank, so they are not rendered again.
const Font::Glyph* Font::GetGlyph(char32_t cp, float pixelSize) {
    int size = RasterSizeFor(pixelSize);
    Atlas& atlas = atlases_[size];
    if (auto it = atlas.glyphs.find(cp); it != atlas.glyphs.end()) return &it->second;
    if (atlas.blank.count(cp)) return nullptr;
    if (!atlas.face) atlas.face = FaceAt(size);
    if (!atlas.face || !HasGlyph(cp)) {
        atlas.blank[cp] = true;
        return nullptr;
    }
    TTF_Font* font = atlas.face->font;
    int minx, maxx, miny, maxy, adv;
    SDL_Surface* raw = nullptr;
    if (TTF_GlyphMetrics32(font, static_cast<Uint32>(cp), &minx, &maxx, &miny, &maxy, &adv) == 0)
        raw = TTF_RenderGlyph32_Blended(font, static_cast<Uint32>(cp), SDL_Color{255, 255, 255, 255});
    // RGBA32 fixes the byte order as red, green, blue, alpha on every platform, which is why the
    // alpha is read at offset 3.
    SDL_Surface* s = raw ? SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (raw) SDL_FreeSurface(raw);
    if (!s) {
        atlas.blank[cp] = true;
        return nullptr;
    }
    // Crop to the covered pixels.
    SDL_LockSurface(s);
    auto alphaAt = [&](int x, int y) {
        // Rows are stepped by pitch, as SDL may pad them beyond four bytes per pixel.
        return static_cast<const uint8_t*>(s->pixels)[y * s->pitch + x * 4 + 3];
    };
    // The bounds start inside out, so the first covered pixel sets all four; right still at -1
    // afterwards means none was found.
    int left = s->w, right = -1, top = s->h, bottom = -1;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x)
            if (alphaAt(x, y)) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    const Glyph* result = nullptr;
    int ax = 0, ay = 0;
    int w = right - left + 1, h = bottom - top + 1;
    if (right < 0) {
        atlas.blank[cp] = true;  // a space
    } else if (Place(atlas, w + 2 * PADDING, h + 2 * PADDING, ax, ay)) {
        Texture& page = *atlas.pages.back();
        auto& px = page.mutablePixels();
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                size_t i = (static_cast<size_t>(ay + PADDING + y) * ATLAS_SIZE +
                            static_cast<size_t>(ax + PADDING + x)) *
                           4;
                // Colour is white everywhere and only alpha carries the shape, so filtering at the
                // edges blends no dark colour in.
                px[i] = px[i + 1] = px[i + 2] = 255;
                px[i + 3] = alphaAt(left + x, top + y);
            }
        page.Apply();
        const float em = static_cast<float>(size);
        const float inv = 1.0f / static_cast<float>(ATLAS_SIZE);
        // The rendered cell starts at the pen (or further left for glyphs that reach back)
        // and at the ascent line.
        float cellLeft = static_cast<float>(std::min(0, minx));
        float ascent = static_cast<float>(TTF_FontAscent(font));
        Glyph g;
        g.texture = &page;
        g.uvMin = Vec2(static_cast<float>(ax + PADDING), static_cast<float>(ay + PADDING)) * inv;
        g.uvMax = Vec2(static_cast<float>(ax + PADDING + w), static_cast<float>(ay + PADDING + h)) * inv;
        // The offset is the lower left corner measured from the pen on the baseline, with y up. At
        // size 64 with an ascent of 60, a last covered row of 59 gives 0, and one of 71 gives -12
        // / 64, or -0.1875, for a glyph that hangs below.
        g.offset = Vec2(cellLeft + static_cast<float>(left), ascent - static_cast<float>(bottom + 1)) / em;
        g.size = Vec2(static_cast<float>(w), static_cast<float>(h)) / em;
        result = &(atlas.glyphs[cp] = g);
    } else {
        // The padded glyph is larger than a whole page, so no new page would help.
        atlas.blank[cp] = true;
    }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return result;
}

// The pointers are borrowed: the atlases keep ownership of the pages.
std::vector<const Texture*> Font::atlasPages() const {
    std::vector<const Texture*> out;
    for (auto& [size, atlas] : atlases_)
        for (auto& p : atlas.pages) out.push_back(p.get());
    return out;
}

}  // namespace bf
