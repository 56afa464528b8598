// The figures of a solved result, drawn into images.
#include "compute/figures.h"

#include <optional>

#include "figures/figures_json.h"

namespace kestov {

// render_svg_to_image gives nothing when the SVG cannot be drawn, and that becomes a null pointer.
// A drawn image is moved into shared const storage, so every copy of a FigureView points at the
// same image.
std::shared_ptr<const FigureImage> render_figure(std::string_view svg, bool dark, float scale) {
  std::optional<FigureImage> image = render_svg_to_image(svg, dark, scale);
  if (!image) return nullptr;
  return std::make_shared<const FigureImage>(std::move(*image));
}

std::vector<FigureView> figure_views(std::string_view figures_text, bool dark, float scale) {
  std::optional<std::vector<zu::FigureRecord>> records = zu::read_figure_records(figures_text);
  std::vector<FigureView> out;
  // A figures text that does not read gives an empty list, not an error.
  if (!records) return out;
  out.reserve(records->size());
  for (zu::FigureRecord& r : *records) {
    std::shared_ptr<const FigureImage> image = render_figure(r.svg, dark, scale);
    // The record's texts are moved out because the records are not used again. A figure whose
    // image is null still keeps its place in the order.
    out.push_back(FigureView{std::move(r.slug), std::move(r.title), std::move(r.caption),
                             std::move(r.svg), std::move(image)});
  }
  return out;
}

std::vector<FigureView> build_figures(const zu::ModelPack& (*pack)(), std::string_view request_text,
                                      bool dark, float scale) {
  // The pack accessor is called only here, just before the engine's figures entry is asked.
  return figure_views(zu::figures_json(pack(), request_text), dark, scale);
}

}  // namespace kestov
