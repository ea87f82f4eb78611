/*
 * Shows an HTML page inside a UI element: litehtml parses the page and lays it out, while this
 * code supplies fonts, text widths, images and files and draws the result as quads. Loading builds
 * a Container and its document; LateUpdate lays the page out when width or scale changes, rebuilds
 * the invisible buttons over the links and follows drags; Emit draws the visible part. Layout
 * works in canvas units with y running down from the page's top, but element space has y running
 * up, so the drawing callbacks convert through pageLeft and pageTop. One scroll offset places both
 * the drawing and the buttons.
 */
#include "engine/ui/HtmlView.h"

#include <litehtml/litehtml.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Font.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/TextLayout.h"
#include "engine/render/Texture2D.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace lw {

LW_REGISTER_COMPONENT(HtmlView);

namespace fs = std::filesystem;

namespace {

// The default look of the elements a page uses, before its own style sheets.
constexpr const char* BASE_STYLE = R"(
html, address, blockquote, body, dd, div, dl, dt, fieldset, form, frame, frameset, h1, h2, h3, h4, h5, h6,
noframes, ol, p, ul, center, dir, hr, menu, pre, header, footer, section, article, nav, main, aside, figure
{ display: block; }
head, style, script, title, meta, link, template { display: none; }
li { display: list-item; }
img { display: inline-block; }
span, a, b, strong, i, em, small, big, code, label { display: inline; }
table { display: table; border-collapse: separate; border-spacing: 2px; }
tr { display: table-row; } td, th { display: table-cell; padding: 1px; } thead { display: table-header-group; }
tbody { display: table-row-group; } tfoot { display: table-footer-group; }
body { margin: 8px; line-height: normal; }
p, ul, ol, blockquote { margin-top: 1em; margin-bottom: 1em; }
h1 { font-size: 2em; margin-top: 0.67em; margin-bottom: 0.67em; font-weight: bold; }
h2 { font-size: 1.5em; margin-top: 0.83em; margin-bottom: 0.83em; font-weight: bold; }
h3 { font-size: 1.17em; margin-top: 1em; margin-bottom: 1em; font-weight: bold; }
h4, h5, h6 { font-weight: bold; }
b, strong, th { font-weight: bold; }
i, em { font-style: italic; }
ul, ol { padding-left: 40px; } ul { list-style-type: disc; } ol { list-style-type: decimal; }
a { text-decoration: underline; color: #8ab4ff; }
center { text-align: center; }
br { display: block; }
)";

// Page colours run from 0 to 255 and fade with the element: alpha 128 under a factor of 0.5 gives
// about 0.25.
Color ToColor(const litehtml::web_color& c, float alpha) {
    return {c.red / 255.0f, c.green / 255.0f, c.blue / 255.0f, c.alpha / 255.0f * alpha};
}

// The size, ascent and descent are in page units, not screen pixels. The address of a PageFont
// serves as litehtml's font handle, so it must not move once handed out.
struct PageFont {
    int size = 16;
    bool bold = false;
    bool underline = false;
    int ascent = 0, descent = 0;
};

} // namespace

// The callbacks litehtml uses to reach the engine. It owns what the document refers to (style
// context, fonts, images), so the two live and die together. Its drawing methods do nothing unless
// draw is set, which Emit does for the length of one call.
class HtmlView::Container final : public litehtml::document_container {
public:
    explicit Container(HtmlView& owner) : _owner(owner) { _context.load_master_stylesheet(BASE_STYLE); }

    litehtml::context& Context() { return _context; }
    litehtml::document::ptr doc;
    // These sizes answer client and media queries while the document is being created; Render
    // replaces them with the element's own.
    int clientWidth = 800, clientHeight = 600;
    float scale = 1;
    const UIDrawContext* draw = nullptr;
    // The page's top left corner in element space. Emit raises pageTop by the scroll offset, which
    // is all that scrolling means to the drawing methods.
    float pageLeft = 0, pageTop = 0;

    // Fonts
    litehtml::uint_ptr create_font(const litehtml::tchar_t*, int size, int weight, litehtml::font_style,
                                   unsigned int decoration, litehtml::font_metrics* fm) override {
        auto f = std::make_unique<PageFont>();
        f->size = std::max(1, size);
        f->bold = weight >= 600;
        f->underline = (decoration & litehtml::font_decoration_underline) != 0;
        const auto& chain = FontLibrary::Get().Chain(_owner.language, f->bold ? FontStyle::Bold : FontStyle::Normal);
        float asc = f->size * 0.8f, desc = -f->size * 0.2f;
        if (!chain.empty()) {
            // Measured at the screen pixel size and divided back by the scale, so the metrics
            // agree with the glyphs that Laid will produce.
            chain.front()->SetSize(Pixels(f->size));
            asc = chain.front()->Ascender() / scale;
            desc = chain.front()->Descender() / scale;
        }
        f->ascent = static_cast<int>(std::ceil(asc));
        f->descent = static_cast<int>(std::ceil(-desc));
        if (fm) {
            fm->ascent = f->ascent;
            fm->descent = f->descent;
            fm->height = f->ascent + f->descent;
            fm->x_height = f->size / 2;
            // Underlined text needs its spaces drawn as well, or the line would have gaps between
            // words.
            fm->draw_spaces = f->underline;
        }
        PageFont* raw = f.get();
        _fonts.push_back(std::move(f));
        return reinterpret_cast<litehtml::uint_ptr>(raw);
    }
    // The fonts stay in _fonts until the container goes. As doc is declared before _fonts it is
    // destroyed after them, so this must not touch the handle it is given.
    void delete_font(litehtml::uint_ptr) override {}
    int text_width(const litehtml::tchar_t* text, litehtml::uint_ptr hFont) override {
        const PageFont& f = Font(hFont);
        // The layout drops the advance of spaces at a line's ends, so a run of spaces is measured between two
        // letters.
        bool spaces = *text != 0;
        for (const char* c = text; *c; ++c) spaces &= *c == ' ';
        if (spaces) {
            const std::string padded = "a" + std::string(text) + "a";
            // If "a a" measures 25 pixels and "aa" 18 at a scale of 1.5, the space is 7 / 1.5,
            // rounded to 5 units.
            return static_cast<int>(std::lround((Laid(padded.c_str(), f).width - Laid("aa", f).width) / scale));
        }
        // Rounded up, so that a box is not narrower than the text put in it.
        return static_cast<int>(std::ceil(Laid(text, f).width / scale));
    }
    void draw_text(litehtml::uint_ptr, const litehtml::tchar_t* text, litehtml::uint_ptr hFont,
                   litehtml::web_color color, const litehtml::position& pos) override {
        if (!draw) return;
        const PageFont& f = Font(hFont);
        const TextLayoutResult& laid = Laid(text, f);
        const Color c = ToColor(color, draw->alpha * _owner.color.a);
        const float k = 1.0f / scale;
        // Page y runs down and element y up, so a glyph's lower edge y1 becomes the quad's y0.
        // With pageTop 300, pos.y 40 and scale 2, a glyph from 5 to 20 pixels lands between 250
        // and 257.5.
        const float left = pageLeft + pos.x, top = pageTop - pos.y;
        for (const LaidGlyph& g : laid.glyphs)
            draw->Quad(left + g.x0 * k, top - g.y1 * k, left + g.x1 * k, top - g.y0 * k, g.uv, c, g.page);
        if (f.underline) {
            // The gap below the baseline and the thickness both grow with the font: size 32 gives
            // 2 units each, and small sizes keep at least 1.
            const float y = pageTop - (pos.y + f.ascent + std::max(1, f.size / 12));
            Rect(pageLeft + pos.x, y - std::max(1.0f, f.size / 16.0f), pageLeft + pos.x + pos.width, y, c);
        }
    }
    // Whole-number arithmetic drops the fraction: 12 pt gives 16, 10 pt gives 13.
    int pt_to_px(int pt) const override { return pt * 96 / 72; }
    int get_default_font_size() const override { return 16; }
    const litehtml::tchar_t* get_default_font_name() const override { return "sans-serif"; }
    void draw_list_marker(litehtml::uint_ptr, const litehtml::list_marker& marker) override {
        if (!draw) return;
        const Color c = ToColor(marker.color, draw->alpha * _owner.color.a);
        const auto& p = marker.pos;
        Rect(pageLeft + p.x, pageTop - p.bottom(), pageLeft + p.right(), pageTop - p.y, c);
    }

    // Images
    void load_image(const litehtml::tchar_t* src, const litehtml::tchar_t*, bool) override { Image(src); }
    // An image that did not load reports 0 by 0, and the layout goes on without it.
    void get_image_size(const litehtml::tchar_t* src, const litehtml::tchar_t*, litehtml::size& sz) override {
        const PageImage* img = Image(src);
        sz.width = img ? img->width : 0;
        sz.height = img ? img->height : 0;
    }
    void draw_background(litehtml::uint_ptr, const litehtml::background_paint& bg) override {
        if (!draw) return;
        const auto& b = bg.border_box;
        // The root's colour fills the whole clip box, so a page shorter than the view still has
        // its background down to the bottom edge.
        const auto& box = bg.is_root ? bg.clip_box : b;
        if (bg.color.alpha > 0)
            RoundedRect(box, bg.border_radius.top_left_x, ToColor(bg.color, draw->alpha * _owner.color.a));
        if (bg.image.empty()) return;
        PageImage* img = Image(bg.image.c_str());
        if (!img) return;
        // The texture is made at the first draw, so an image that is only measured during layout
        // costs no texture.
        if (!img->texture) img->texture = Texture2D::Create(img->bitmap);
        if (!img->texture) return;
        const int w = bg.image_size.width > 0 ? bg.image_size.width : img->width;
        const int h = bg.image_size.height > 0 ? bg.image_size.height : img->height;
        const float x0 = pageLeft + bg.position_x, y1 = pageTop - bg.position_y;
        const Color white{1, 1, 1, draw->alpha * _owner.color.a};
        draw->Quad(x0, y1 - h, x0 + w, y1, {0, 0, 1, 1}, white, img->texture.get());
    }
    void draw_borders(litehtml::uint_ptr, const litehtml::borders& borders, const litehtml::position& p,
                      bool) override {
        if (!draw) return;
        const float a = draw->alpha * _owner.color.a;
        const int radius = borders.radius.top_left_x;
        const auto side = [&](const litehtml::border& b) {
            return b.width > 0 && b.style != litehtml::border_style_none && b.style != litehtml::border_style_hidden;
        };
        // The ring takes the top border's width and colour for all four sides; a box whose top and
        // left widths differ gets the square sides below instead.
        if (radius > 0 && side(borders.top) && borders.top.width == borders.left.width) {
            RoundedRing(p, radius, borders.top.width, ToColor(borders.top.color, a));
            return;
        }
        const float x0 = pageLeft + p.x, x1 = pageLeft + p.right(), yTop = pageTop - p.y, yBottom = pageTop - p.bottom();
        if (side(borders.top)) Rect(x0, yTop - borders.top.width, x1, yTop, ToColor(borders.top.color, a));
        if (side(borders.bottom))
            Rect(x0, yBottom, x1, yBottom + borders.bottom.width, ToColor(borders.bottom.color, a));
        if (side(borders.left)) Rect(x0, yBottom, x0 + borders.left.width, yTop, ToColor(borders.left.color, a));
        if (side(borders.right)) Rect(x1 - borders.right.width, yBottom, x1, yTop, ToColor(borders.right.color, a));
    }

    void set_caption(const litehtml::tchar_t*) override {}
    void set_base_url(const litehtml::tchar_t*) override {}
    // Loads a linked style sheet into the document. The rel value must be exactly "stylesheet";
    // other links, and ones lacking either attribute, are ignored.
    void link(const std::shared_ptr<litehtml::document>& d, const litehtml::element::ptr& el) override {
        const char* rel = el->get_attr("rel");
        const char* href = el->get_attr("href");
        if (!rel || !href || std::string(rel) != "stylesheet") return;
        std::string text;
        if (ReadFile(href, text)) d->add_stylesheet(text.c_str(), nullptr, nullptr);
    }
    // Presses on links arrive through the Button objects that RebuildLinkButtons lays over the
    // page, so litehtml's own click path has nothing to do.
    void on_anchor_click(const litehtml::tchar_t*, const litehtml::element::ptr&) override {}
    void set_cursor(const litehtml::tchar_t*) override {}
    // Works byte by byte. The cast to unsigned char is needed because toupper and tolower are
    // undefined for negative values, which UTF-8 bytes can be where char is signed. Other
    // transforms leave the text as it is.
    void transform_text(litehtml::tstring& text, litehtml::text_transform tt) override {
        if (tt == litehtml::text_transform_uppercase)
            for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        else if (tt == litehtml::text_transform_lowercase)
            for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    // The sheet is looked up from the page's base folder, like a linked one. When it can't be
    // read, text keeps what the caller put there.
    void import_css(litehtml::tstring& text, const litehtml::tstring& url, litehtml::tstring&) override {
        ReadFile(url, text);
    }
    void set_clip(const litehtml::position&, const litehtml::border_radiuses&, bool, bool) override {}
    void del_clip() override {}
    void get_client_rect(litehtml::position& client) const override {
        client = litehtml::position(0, 0, clientWidth, clientHeight);
    }
    // Null leaves litehtml to create its own element for the tag.
    std::shared_ptr<litehtml::element> create_element(const litehtml::tchar_t*, const litehtml::string_map&,
                                                      const std::shared_ptr<litehtml::document>&) override {
        return nullptr;
    }
    void get_media_features(litehtml::media_features& media) const override {
        media.type = litehtml::media_type_screen;
        media.width = media.device_width = clientWidth;
        media.height = media.device_height = clientHeight;
        media.color = 8;
        media.monochrome = 0;
        media.color_index = 256;
        media.resolution = 96;
    }
    void get_language(litehtml::tstring& lang, litehtml::tstring& culture) const override {
        lang = _owner.language;
        culture.clear();
    }

    // Render calls this before each layout, because the cache keys hold neither the scale nor the
    // language and old widths would otherwise be reused. References returned by Laid end here.
    void ForgetText() { _texts.clear(); }

private:
    struct PageImage {
        Bitmap bitmap;
        std::shared_ptr<Texture2D> texture;
        int width = 0, height = 0;
    };

    int Pixels(int size) const { return std::max(1, static_cast<int>(std::lround(size * scale))); }
    static const PageFont& Font(litehtml::uint_ptr h) { return *reinterpret_cast<const PageFont*>(h); }

    // Lays text out once per size, weight and string, at screen pixel size: size 16 at a scale of
    // 1.5 is laid out at 24. Callers divide by the scale. The returned reference survives later
    // calls, since inserting into a std::map does not move its entries.
    const TextLayoutResult& Laid(const char* text, const PageFont& f) {
        std::string key = std::to_string(f.size) + (f.bold ? "b" : "n") + '\x1f' + text;
        auto it = _texts.find(key);
        if (it != _texts.end()) return it->second;
        TextSettings s;
        s.fontSize = Pixels(f.size);
        s.language = _owner.language;
        s.style = f.bold ? FontStyle::Bold : FontStyle::Normal;
        s.wrap = false;
        TextLayoutResult& out = _texts[key];
        TextLayout::Layout(text, s, out);
        return out;
    }

    // Fills a box in element space by stretching the atlas's white glyph over it. It reads draw
    // without a test, so callers must have checked it.
    void Rect(float x0, float y0, float x1, float y1, Color c) {
        const AtlasGlyph& white = FontLibrary::Get().Atlas().White();
        draw->Quad(x0, y0, x1, y1, white.uv, c, white.page);
    }
    // Half-width of a rounded box's row at distance d from its nearest edge, for a corner radius r.
    static float Inset(float d, float r) {
        if (d >= r) return 0;
        // For r 8 and d 0.5, dy is 7.5 and the row is inset by 8 - sqrt(64 - 56.25), about 5.2.
        const float dy = r - d;
        return r - std::sqrt(std::max(0.0f, r * r - dy * dy));
    }
    void RoundedRect(const litehtml::position& p, int radius, Color c) {
        const float x0 = pageLeft + p.x, x1 = pageLeft + p.right();
        const float top = pageTop - p.y, bottom = pageTop - p.bottom();
        // Capped at half the shorter side, so that the top and bottom corners can't run into each
        // other.
        const float r = std::min<float>(radius, std::min(p.width, p.height) / 2.0f);
        if (r < 1) {
            Rect(x0, bottom, x1, top, c);
            return;
        }
        Rect(x0, bottom + r, x1, top - r, c);
        // One-unit rows fill the corners, each as wide as the arc at its middle. A radius of 7.5
        // makes eight rows, the last only half a unit high. Rows and centre meet without
        // overlapping, so a see-through colour is blended once.
        for (int i = 0; i < static_cast<int>(std::ceil(r)); ++i) {
            const float in = Inset(i + 0.5f, r);
            const float h0 = std::min<float>(r, i + 1.0f);
            Rect(x0 + in, top - h0, x1 - in, top - i, c);
            Rect(x0 + in, bottom + i, x1 - in, bottom + h0, c);
        }
    }
    void RoundedRing(const litehtml::position& p, int radius, int width, Color c) {
        const float x0 = pageLeft + p.x, x1 = pageLeft + p.right();
        const float top = pageTop - p.y, bottom = pageTop - p.bottom();
        const float r = std::min<float>(radius, std::min(p.width, p.height) / 2.0f);
        // The inner arc shares the outer one's centre. A border thicker than the radius leaves no
        // inner arc, only a square inner corner.
        const float ri = std::max(0.0f, r - width);
        // Straight sides between the corners.
        Rect(x0, bottom + r, x0 + width, top - r, c);
        Rect(x1 - width, bottom + r, x1, top - r, c);
        Rect(x0 + r, top - width, x1 - r, top, c);
        Rect(x0 + r, bottom, x1 - r, bottom + width, c);
        for (int i = 0; i < static_cast<int>(std::ceil(r)); ++i) {
            const float outer = Inset(i + 0.5f, r);
            // Rows within the border's width are solid up to the corner's end; further in, the
            // inner arc cuts them off. With r 8 and width 2, row 0 runs from about 5.2 to 8, and
            // row 3 from about 1.4 to 4.0.
            const float inner = i < width ? r : width + Inset(i - width + 0.5f, ri);
            const float h0 = std::min<float>(r, i + 1.0f);
            const float innerEdge = std::min(inner, r);
            Rect(x0 + outer, top - h0, x0 + innerEdge, top - i, c);
            Rect(x1 - innerEdge, top - h0, x1 - outer, top - i, c);
            Rect(x0 + outer, bottom + i, x0 + innerEdge, bottom + h0, c);
            Rect(x1 - innerEdge, bottom + i, x1 - outer, bottom + h0, c);
        }
    }

    // Finds or loads an image by the name used in the page. A failure is stored as a null entry
    // too, so a missing file is tried and logged once per container, not at every layout and draw.
    PageImage* Image(const char* src) {
        if (!src || !*src) return nullptr;
        auto it = _images.find(src);
        if (it != _images.end()) return it->second.get();
        std::unique_ptr<PageImage> img;
        const fs::path path = _owner.Resolve(src);
        if (!path.empty()) {
            img = std::make_unique<PageImage>();
            img->bitmap = Bitmap::LoadPng(path.string());
            img->width = img->bitmap.Width();
            img->height = img->bitmap.Height();
            if (img->bitmap.Empty()) img.reset();
        }
        if (!img) Log::Warning("[HtmlView] Not loading image {0}", std::string(src));
        PageImage* raw = img.get();
        _images[src] = std::move(img);
        return raw;
    }
    bool ReadFile(const std::string& src, std::string& text) {
        const fs::path path = _owner.Resolve(src);
        std::ifstream in(path, std::ios::binary);
        // Resolve gives an empty path for a refused name, which is reported just like a file that
        // won't open; text is left untouched in both cases.
        if (path.empty() || !in) {
            Log::Warning("[HtmlView] Not loading {0}", src);
            return false;
        }
        std::ostringstream s;
        s << in.rdbuf();
        text = s.str();
        return true;
    }

    HtmlView& _owner;
    litehtml::context _context;
    std::vector<std::unique_ptr<PageFont>> _fonts;
    std::map<std::string, TextLayoutResult> _texts;
    std::map<std::string, std::unique_ptr<PageImage>> _images;
};

// The page itself does not take the pointer: the link buttons do, and Drag reads the touches
// directly.
HtmlView::HtmlView() { raycastTarget = false; }
// Defined here, where Container is a complete type, because the owning pointer needs that to
// delete it.
HtmlView::~HtmlView() = default;

// Maps a name used in the page to a file below _root, or to an empty path if it is refused or no
// regular file is there. Names are relative to _base, which may be a folder deeper than _root.
fs::path HtmlView::Resolve(const std::string& src) const {
    if (_root.empty() || src.empty()) return {};
    // Only plain relative paths: no address of any scheme, no absolute path, no backslash.
    if (src.find(':') != std::string::npos || src.front() == '/' || src.find('\\') != std::string::npos) return {};
    std::error_code ec;
    // Both paths are made canonical first, so ".." steps and symbolic links are followed before
    // the two are compared.
    const fs::path root = fs::weakly_canonical(_root, ec);
    if (ec) return {};
    const fs::path resolved = fs::weakly_canonical(_base / src, ec);
    if (ec) return {};
    std::string r = root.string(), t = resolved.string();
    // The closing slash makes the test stop at a folder boundary: without it, a root of /data/ui
    // would also accept /data/ui2/page.html.
    if (r.empty() || r.back() != '/') r += '/';
    if (t.rfind(r, 0) != 0) return {};
    if (!fs::is_regular_file(resolved, ec)) return {};
    return resolved;
}

// Opens a page from disk. The file goes through Resolve like anything the page refers to, so it
// must lie inside root. On failure the previous page is already gone and the view stays empty.
bool HtmlView::LoadFile(const fs::path& file, const fs::path& root) {
    Clear();
    _root = root;
    _base = file.parent_path();
    const fs::path resolved = Resolve(file.filename().string());
    std::ifstream in(resolved, std::ios::binary);
    if (resolved.empty() || !in) {
        Log::Warning("[HtmlView] Not opening {0}: not a readable page inside {1}", file.string(), root.string());
        _root.clear();
        return false;
    }
    std::ostringstream s;
    s << in.rdbuf();
    // Passes _base by reference to a method that starts with Clear, which works because Clear
    // leaves _base alone.
    LoadHtml(s.str(), _base, root);
    return true;
}

// Replaces the page with one given as text. The folders must be set before the document is
// created, since parsing already calls back for linked style sheets and resolves them against
// these.
void HtmlView::LoadHtml(const std::string& html, const fs::path& baseFolder, const fs::path& root) {
    Clear();
    _root = root;
    _base = baseFolder;
    _container = std::make_unique<Container>(*this);
    _container->doc = litehtml::document::createFromUTF8(html.c_str(), _container.get(), &_container->Context());
    // No real width equals -1, so the next LateUpdate or Emit lays the page out.
    _renderedWidth = -1;
    _scrollY = 0;
}

// Drops the page, its link objects and the root, after which Resolve refuses every name. The focus
// subscription stays, ready for the next page.
void HtmlView::Clear() {
    for (Ref<Object>& o : _linkObjects)
        if (o && Engine::Exists()) Engine::Get().Destroy(*o);
    _linkObjects.clear();
    _links.clear();
    _container.reset();
    _root.clear();
    _renderedWidth = -1;
    _pageHeight = 0;
}

bool HtmlView::HasPage() const { return _container && _container->doc; }

void HtmlView::OnDestroy() {
    // The focus handler captures this, so it must not outlive the component.
    if (Engine::Exists())
        if (auto* ui = Engine::Get().FindSystem<UISystem>()) ui->onFocusChanged.Unsubscribe(_focusChanged);
    _linkObjects.clear();
    _container.reset();
}

namespace {
// Where an element lies on the page: its own box, or (for an inline element, which has none) the box around
// the pieces of text and the boxes inside it.
litehtml::position Placement(const litehtml::element::ptr& el) {
    litehtml::position p = el->get_placement();
    if (p.width > 0 && p.height > 0) return p;
    // Starts as an inside-out box that the first child with an area replaces. Pieces at x 10 to 50
    // and 50 to 80 join into one from 10 to 80; with no such child, x1 stays below x0 and the
    // element's own box is returned.
    int x0 = INT32_MAX, y0 = INT32_MAX, x1 = INT32_MIN, y1 = INT32_MIN;
    for (size_t i = 0; i < el->get_children_count(); ++i) {
        const litehtml::position c = Placement(el->get_child(static_cast<int>(i)));
        if (c.width <= 0 || c.height <= 0) continue;
        x0 = std::min(x0, c.x);
        y0 = std::min(y0, c.y);
        x1 = std::max(x1, c.right());
        y1 = std::max(y1, c.bottom());
    }
    return x1 > x0 ? litehtml::position(x0, y0, x1 - x0, y1 - y0) : p;
}
} // namespace

// Lays the page out at the given width and collects the link boxes. It only marks the buttons as
// out of date, because Emit can call it while drawing; LateUpdate then creates and destroys the
// objects.
void HtmlView::Render(int width) {
    if (!HasPage()) return;
    auto* rt = GetObject().GetComponent<RectTransform>();
    _container->clientWidth = width;
    _container->clientHeight = rt ? static_cast<int>(rt->Size().y) : width;
    _container->ForgetText();
    _container->doc->render(width);
    _pageHeight = _container->doc->height();
    _renderedWidth = width;
    // A new layout can be shorter than the old one, so the offset is brought back into range. The
    // inner max keeps the upper bound from falling below 0, which std::clamp requires.
    _scrollY = std::clamp(_scrollY, 0.0f, std::max(0.0f, static_cast<float>(_pageHeight) - ViewHeight()));
    _links.clear();
    for (const auto& el : _container->doc->root()->select_all("a[href]")) {
        const litehtml::position p = Placement(el);
        // A link with no area can't be pressed and gets no button.
        if (p.width <= 0 || p.height <= 0) continue;
        _links.push_back({el->get_attr("href"), p.x, p.y, p.width, p.height});
    }
    _linksDirty = true;
}

// Replaces the link objects with one per entry of _links, in the same order: placement and focus
// handling pair the two lists by index.
void HtmlView::RebuildLinkButtons() {
    _linksDirty = false;
    for (Ref<Object>& o : _linkObjects)
        if (o) Engine::Get().Destroy(*o);
    _linkObjects.clear();
    for (const Link& link : _links) {
        Object& o = Engine::Get().CreateObject("Link", &GetTransform(), GetObject().GetScene());
        auto& rt = o.AddComponent<RectTransform>();
        // Anchor and pivot both sit at the top left corner, so the anchored position is simply the
        // link's offset from the view's top.
        rt.anchorMin = rt.anchorMax = {0, 1};
        rt.pivot = {0, 1};
        rt.sizeDelta = {static_cast<float>(link.width), static_cast<float>(link.height)};
        auto& hit = o.AddComponent<lw::Image>();
        // Zero alpha stays zero under whatever tint the button sets, so the image is not seen but
        // still gives the button an area to press.
        hit.color = {1, 1, 1, 0};
        auto& button = o.AddComponent<Button>();
        button.targetGraphic = &hit;
        // The button keeps its own copy, since the next Render empties _links.
        const std::string href = link.href;
        button.onClick.Subscribe([this, href] { onLinkClicked.Raise(href); });
        _linkObjects.emplace_back(&o);
    }
    PlaceLinkButtons();
    // Subscribed once and kept across rebuilds; the handler reads the current lists each time it
    // runs.
    if (auto* ui = Engine::Get().FindSystem<UISystem>(); ui && !_focusChanged)
        _focusChanged = ui->onFocusChanged.Subscribe([this](Selectable* focused) {
            // A link reached by the keyboard or a gamepad comes into view.
            for (size_t i = 0; i < _linkObjects.size() && i < _links.size(); ++i) {
                if (!focused || !_linkObjects[i] || &focused->GetObject() != _linkObjects[i].Get()) continue;
                const Link& l = _links[i];
                // Scrolls just far enough: up until the link's top meets the view's top, or down
                // until its bottom meets the view's bottom.
                if (l.y < _scrollY) ScrollBy(l.y - _scrollY);
                else if (l.y + l.height > _scrollY + ViewHeight()) ScrollBy(l.y + l.height - _scrollY - ViewHeight());
            }
        });
}

void HtmlView::PlaceLinkButtons() {
    // Between a Render during drawing and the next rebuild the lists can differ in length, so both
    // are checked. A link at y 500 with the page scrolled by 450 is placed at -50, which is 50
    // units below the top.
    for (size_t i = 0; i < _linkObjects.size() && i < _links.size(); ++i)
        if (Object* o = _linkObjects[i].Get())
            if (auto* rt = o->GetComponent<RectTransform>())
                rt->anchoredPosition = {static_cast<float>(_links[i].x), _scrollY - static_cast<float>(_links[i].y)};
}

float HtmlView::ViewHeight() const {
    auto* rt = GetObject().GetComponent<RectTransform>();
    return rt ? rt->Size().y : 0;
}

// Moves the page by dy canvas units, positive towards its end. A page 900 high in a view of 600
// scrolls from 0 to 300; at either end nothing changes and the buttons are left alone.
void HtmlView::ScrollBy(float dy) {
    const float most = std::max(0.0f, static_cast<float>(_pageHeight) - ViewHeight());
    const float y = std::clamp(_scrollY + dy, 0.0f, most);
    if (y == _scrollY) return;
    _scrollY = y;
    PlaceLinkButtons();
}

// Follows one finger at a time, from its touch inside the view until it ends or is cancelled.
// Other fingers are skipped meanwhile.
void HtmlView::Drag() {
    auto* rt = GetObject().GetComponent<RectTransform>();
    if (!rt || !Engine::Get().FindSystem<Input>()) return;
    for (int i = 0; i < Input::TouchCount(); ++i) {
        const Touch& t = Input::GetTouch(i);
        if (t.phase == TouchPhase::Began && !_dragPossible && rt->ContainsScreenPoint(t.position)) {
            _dragPossible = true;
            _dragging = false;
            _dragFinger = t.fingerId;
            _dragStart = t.position;
        }
        if (!_dragPossible || t.fingerId != _dragFinger) continue;
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Cancelled) {
            _dragPossible = _dragging = false;
            continue;
        }
        // A press that moves more than a little is a drag of the page, not a press of the link under it.
        const float screenPerUnit = rt->ScreenRect().height / std::max(1.0f, rt->Size().y);
        // The threshold is 12 canvas units, or 18 pixels at 1.5 pixels per unit. Crossing it
        // cancels the press under way, so that letting go does not also open the link.
        if (!_dragging && std::fabs(t.position.y - _dragStart.y) > 12 * screenPerUnit) {
            _dragging = true;
            if (auto* ui = Engine::Get().FindSystem<UISystem>()) ui->CancelPress();
        }
        // Screen y runs up, the page's down: dragging up shows more of the page below.
        if (_dragging && t.phase == TouchPhase::Moved) ScrollBy(t.deltaPosition.y / screenPerUnit);
    }
}

// Runs the steps in a fixed order: layout fills _links, the rebuild makes buttons from them, and
// dragging then moves those buttons. A page that fits the view is not dragged.
void HtmlView::LateUpdate() {
    if (!HasPage()) return;
    auto* rt = GetObject().GetComponent<RectTransform>();
    const int width = rt ? std::max(1, static_cast<int>(rt->Size().x)) : 800;
    // Emit stores the scale it is drawn at in the container; a change of more than 0.01 is picked
    // up here and the page laid out again.
    if (width != _renderedWidth || std::fabs(_container->scale - _renderedScale) > 0.01f) {
        _renderedScale = _container->scale;
        Render(width);
    }
    if (_linksDirty) RebuildLinkButtons();
    if (_pageHeight > ViewHeight()) Drag();
}

void HtmlView::Emit(const UIDrawContext& ctx) {
    if (!HasPage()) return;
    if (std::fabs(ctx.scale - _container->scale) > 0.01f) _container->scale = ctx.scale;
    // Covers a page loaded since the last LateUpdate, which would otherwise be drawn without a
    // layout.
    if (_renderedWidth < 0) Render(std::max(1, static_cast<int>(ctx.rect->Size().x)));
    const UIRect r = ctx.rect->Rect();
    _container->draw = &ctx;
    _container->pageLeft = r.x;
    _container->pageTop = r.y + r.height + _scrollY;
    // The clip is in page coordinates and covers the part scrolled into view, so litehtml can pass
    // over the rest.
    litehtml::position clip(0, static_cast<int>(_scrollY), _renderedWidth, static_cast<int>(r.height));
    _container->doc->draw(0, 0, 0, &clip);
    // The context belongs to the caller and is valid only for this call, so the pointer must not
    // be kept.
    _container->draw = nullptr;
}

} // namespace lw
