#pragma once
// HtmlView (UI): an HTML page with its CSS, laid out by litehtml and drawn by our own text and image pipeline
// inside the element's rectangle, one canvas unit per CSS pixel. Nothing of the page runs: there are no
// scripts, and the page reaches only files inside the root folder it was opened with (style sheets and PNG
// images; anything naming another folder, a parent, an absolute path or an address is not loaded). Every link
// of the page becomes a button over its text (so the pointer, the keyboard and a gamepad can press it), and a
// press raises onLinkClicked with the link's address as written; the owner decides what it means. A page taller
// than the element scrolls: a finger (or the mouse) dragged up or down over it moves it, and a link that takes
// the keyboard focus is brought into view.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"

namespace lw {

class HtmlView final : public Graphic {
    LW_COMPONENT(HtmlView)
public:
    HtmlView();
    ~HtmlView() override;

    /// The language the page's text is shaped for (picks the fonts).
    std::string language = "en";

    /// Opens a page file; false (and an empty view) when the file is not inside root or cannot be read.
    bool LoadFile(const std::filesystem::path& file, const std::filesystem::path& root);
    /// Shows page text; files it names are looked for next to baseFolder, and only inside root.
    void LoadHtml(const std::string& html, const std::filesystem::path& baseFolder, const std::filesystem::path& root);
    void Clear();
    bool HasPage() const;

    struct Link {
        std::string href;
        /// Placement in page pixels from the page's top-left corner, y down.
        int x = 0, y = 0, width = 0, height = 0;
    };
    /// The page's links as laid out for the current width.
    const std::vector<Link>& Links() const { return _links; }
    /// Height of the laid-out page.
    int PageHeight() const { return _pageHeight; }
    /// The resolved path of a file the page names, or empty when it is outside the root (tests, the container).
    std::filesystem::path Resolve(const std::string& src) const;
    /// How far the page is scrolled down, in page pixels (0 at the top).
    float ScrollY() const { return _scrollY; }
    /// Scrolls by dy page pixels (positive: further down the page), kept between the top and the bottom.
    void ScrollBy(float dy);
    /// Presses a link (as its button does).
    void ClickLink(const std::string& href) { onLinkClicked.Raise(href); }

    Event<std::string> onLinkClicked;

    void LateUpdate() override;
    void Emit(const UIDrawContext& context) override;
    void OnDestroy() override;

    class Container;

private:
    void Render(int width);
    void RebuildLinkButtons();
    void PlaceLinkButtons();
    void Drag();
    float ViewHeight() const;

    std::unique_ptr<Container> _container;
    std::filesystem::path _root, _base;
    std::vector<Link> _links;
    std::vector<Ref<Object>> _linkObjects;
    int _renderedWidth = -1;
    float _renderedScale = 0;
    int _pageHeight = 0;
    bool _linksDirty = false;
    float _scrollY = 0;
    int64_t _dragFinger = 0;
    bool _dragging = false;
    bool _dragPossible = false;
    Vec2 _dragStart{};
    EventHandle _focusChanged = 0;
};

} // namespace lw
