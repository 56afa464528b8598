// The figures of a solved result: asked of the engine's figures entry with the result's request
// text and drawn into images for the page's theme.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "compute/svg_render.h"

namespace zu {
struct ModelPack;
}

namespace kestov {

// A figure as the desktop keeps it. Copies share the image, which is never changed; a
// re-render for another theme replaces the pointer.
struct FigureView {
  std::string slug;
  std::string title;
  std::string caption;
  std::string svg;                            // as the figure builder wrote it
  std::shared_ptr<const FigureImage> image;  // null when the SVG could not be drawn
};

// The figures of a request text: the figures entry is asked with the pack the accessor gives,
// and each figure is drawn for the theme (`dark`) at `scale`. On the thread that has just
// computed the same request, the figure builder reuses that solved outcome. A figure that
// cannot be drawn keeps its place without an image; a figures text that does not read gives no
// figures. Never fails.
std::vector<FigureView> build_figures(const zu::ModelPack& (*pack)(), std::string_view request_text,
                                      bool dark, float scale);

// The views of a figures text (a JSON list of {"slug", "title", "svg", "caption"} objects),
// each drawn for the theme at `scale`: an element that is not an object gives empty texts, a
// member that is missing or not a string an empty text; a figure that cannot be drawn has no
// image. A text that is not one JSON list gives no views.
std::vector<FigureView> figure_views(std::string_view figures_text, bool dark, float scale);

// The image of a figure's SVG for a theme and scale, shared; null when it cannot be drawn.
std::shared_ptr<const FigureImage> render_figure(std::string_view svg, bool dark, float scale);

}  // namespace kestov
