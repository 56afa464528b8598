// Drawing helpers of the window's pages: flowing text, links, boxes, space, spinners, columns.
#include "app/widgets.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace kestov {

namespace {

// Set by end_box when a box's measured height differs from the height it was drawn with;
// take_relayout reads and clears it.
bool g_relayout = false;
// Set by spinner and read and cleared by take_animate, so the shell keeps drawing frames while a
// spinner is on screen.
bool g_animate = false;

// One open box: its storage key, the storage it lives in, and the height begin_box gave it, which
// end_box compares with the measured content.
struct BoxFrame {
  ImGuiID key;
  ImGuiStorage* storage;
  float stored;
};
// A stack, so nested boxes close in reverse order; end_box pops the most recent.
std::vector<BoxFrame> g_boxes;

// A laid-out run of text on one line.
struct Fragment {
  // Index into both `pieces` and the parallel metrics vector.
  std::size_t piece;
  std::size_t begin, end;  // byte range in the piece's text
  float x, width;
  // Index into `lines`.
  std::size_t line;
};

struct Line {
  float ascent = 0.0f;   // above the baseline, the tallest baseline-aligned piece
  float descent = 0.0f;  // below it
  float height = 0.0f;   // the tallest piece
  float y = 0.0f;
  float width = 0.0f;
};

// Ascent is scaled from the font's loaded size to the drawn size: a font loaded at 20 with ascent
// 16, drawn at 10, gets ascent 8.
struct Metrics {
  ImFont* font;
  float size;
  float ascent;
};

Metrics metrics(const TextStyle& style) {
  ImFont* f = font(style.family, style.size);
  return {f, style.size, f->Ascent * style.size / f->FontSize};
}

float text_width(const Metrics& m, std::string_view text, std::size_t b, std::size_t e) {
  return m.font->CalcTextSizeA(m.size, FLT_MAX, 0.0f, text.data() + b, text.data() + e).x;
}

// Advances by the sequence length given by the lead byte, clamped to the string's end so a
// truncated sequence never reads past it.
std::size_t utf8_step(std::string_view s, std::size_t i) {
  const auto c = static_cast<unsigned char>(s[i]);
  std::size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
  return std::min(i + n, s.size());
}

// A per-window counter of flows drawn in this frame: the id scope of their links, stable from
// frame to frame while the page draws the same flows in the same order.
int next_flow_id() {
  ImGuiStorage* st = ImGui::GetStateStorage();
  const ImGuiID frame_key = ImGui::GetID("##flow-frame");
  const ImGuiID count_key = ImGui::GetID("##flow-count");
  const int frame = ImGui::GetFrameCount();
  // The first flow of a new frame resets the count; the storage belongs to the current window, so
  // each window counts on its own.
  if (st->GetInt(frame_key, -1) != frame) {
    st->SetInt(frame_key, frame);
    st->SetInt(count_key, 0);
  }
  const int id = st->GetInt(count_key, 0);
  st->SetInt(count_key, id + 1);
  return id;
}

}  // namespace

std::uint32_t packed(Colour c) { return IM_COL32(c.r, c.g, c.b, c.a); }

// Lays out every piece into fragments and lines, then creates the link buttons, then draws the
// text.
int flow(const std::vector<Piece>& pieces, float width) {
  // Keeps zero or negative widths from breaking the fit tests below.
  width = std::max(width, 1.0f);
  std::vector<Metrics> m;
  for (const Piece& p : pieces) m.push_back(metrics(p.style));

  std::vector<Fragment> frags;
  // Starts with one empty line so place can always use lines.back().
  std::vector<Line> lines(1);
  float x = 0.0f;
  auto new_line = [&] {
    lines.emplace_back();
    x = 0.0f;
  };
  // Records a fragment at the current x on the last line; only baseline-aligned pieces feed the
  // line's ascent and descent, while every piece feeds its height.
  auto place = [&](std::size_t i, std::size_t b, std::size_t e, float w) {
    frags.push_back({i, b, e, x, w, lines.size() - 1});
    Line& line = lines.back();
    const float size = m[i].size;
    if (pieces[i].align == VAlign::Baseline) {
      line.ascent = std::max(line.ascent, m[i].ascent);
      line.descent = std::max(line.descent, size - m[i].ascent);
    }
    line.height = std::max(line.height, size);
    x += w;
    line.width = std::max(line.width, x);
  };

  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const std::string_view text = pieces[i].text;
    bool first_token = true;
    auto gap = [&] {
      // The gap applies only to a piece's first token, and only when that token does not start a
      // line.
      const float g = first_token && x > 0.0f ? pieces[i].gap_before : 0.0f;
      first_token = false;
      return g;
    };
    if (!pieces[i].words) {
      const float w = text_width(m[i], text, 0, text.size());
      float g = gap();
      // An unbreakable item wraps only off a non-empty line; on an empty line it is placed even if
      // wider than `width`.
      if (x > 0.0f && x + g + w > width) {
        new_line();
        g = 0.0f;
      }
      x += g;
      place(i, 0, text.size(), w);
      continue;
    }
    std::size_t pos = 0;
    while (pos < text.size()) {
      if (text[pos] == '\n') {
        new_line();
        ++pos;
        continue;
      }
      // A word with the blanks after it; the blanks may hang past the right edge.
      std::size_t word_end = pos;
      while (word_end < text.size() && text[word_end] != ' ' && text[word_end] != '\n') ++word_end;
      std::size_t token_end = word_end;
      while (token_end < text.size() && text[token_end] == ' ') ++token_end;
      const float word_w = text_width(m[i], text, pos, word_end);
      float g = gap();
      // The fit test uses the word without its trailing blanks, which is why blanks may hang past
      // the edge.
      if (x > 0.0f && x + g + word_w > width) {
        new_line();
        g = 0.0f;
      }
      x += g;
      // After any wrap, a word that still does not fit from x is split across lines.
      if (word_w > width - x) {
        // Longer than a whole line: break it between characters.
        std::size_t b = pos;
        while (b < word_end) {
          std::size_t e = utf8_step(text, b);
          while (e < word_end && text_width(m[i], text, b, utf8_step(text, e)) <= width - x) e = utf8_step(text, e);
          place(i, b, e, text_width(m[i], text, b, e));
          b = e;
          if (b < word_end) new_line();
        }
        // The trailing blanks go on the last line of the split word as a fragment of their own.
        if (token_end > word_end) place(i, word_end, token_end, text_width(m[i], text, word_end, token_end));
      } else {
        place(i, pos, token_end, text_width(m[i], text, pos, token_end));
      }
      pos = token_end;
    }
  }

  float y = 0.0f;
  float total_w = 0.0f;
  for (Line& line : lines) {
    // Mixed baseline pieces can need more than the tallest size: size 14 with ascent 10 and size
    // 12 with ascent 11 give ascent 11 plus descent 4, a height of 15.
    line.height = std::max(line.height, line.ascent + line.descent);
    line.y = y;
    y += line.height;
    total_w = std::max(total_w, line.width);
  }
  // With nothing placed, even lines made by newlines, the flow reserves no height.
  if (frags.empty()) y = 0.0f;

  const ImVec2 origin = ImGui::GetCursorScreenPos();
  ImDrawList* draw = ImGui::GetWindowDrawList();
  const ImU32 default_colour = ImGui::GetColorU32(ImGuiCol_Text);
  int clicked = -1;
  std::vector<char> hovered(pieces.size(), 0);
  bool any_link = false;
  for (const Piece& p : pieces) any_link = any_link || p.link;
  // The flow counter scopes the "##link" ids so two flows differ, and the fragment index separates
  // fragments of one piece.
  if (any_link) {
    ImGui::PushID(next_flow_id());
    for (const Fragment& f : frags) {
      // Zero-width fragments get no button.
      if (!pieces[f.piece].link || f.width <= 0.0f) continue;
      const Line& line = lines[f.line];
      ImGui::SetCursorScreenPos(ImVec2(origin.x + f.x, origin.y + line.y));
      ImGui::PushID(static_cast<int>(&f - frags.data()));
      // Hover is recorded per piece, so hovering any fragment of a wrapped link underlines all of
      // them.
      if (ImGui::InvisibleButton("##link", ImVec2(f.width, line.height))) clicked = static_cast<int>(f.piece);
      if (ImGui::IsItemHovered()) {
        hovered[f.piece] = 1;
        ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
      }
      ImGui::PopID();
    }
    ImGui::PopID();
  }
  for (const Fragment& f : frags) {
    const Piece& p = pieces[f.piece];
    const Line& line = lines[f.line];
    const Metrics& mm = m[f.piece];
    float top = line.y;
    switch (p.align) {
      // Shifts the piece so its baseline meets the line's.
      case VAlign::Baseline: top += line.ascent - mm.ascent; break;
      case VAlign::Top: break;
      case VAlign::Bottom: top += line.height - mm.size; break;
      case VAlign::Centre: top += (line.height - mm.size) / 2.0f; break;
    }
    const ImVec2 pos(origin.x + f.x, origin.y + top);
    const ImU32 colour = p.style.colour ? packed(*p.style.colour) : default_colour;
    // Remembers where this text's vertices start so only they are slanted.
    const int vtx_start = draw->VtxBuffer.Size;
    draw->AddText(mm.font, mm.size, pos, colour, p.text.data() + f.begin, p.text.data() + f.end);
    if (p.style.italic) {
      // Slant the glyphs about the baseline.
      const float baseline = pos.y + mm.ascent;
      for (int v = vtx_start; v < draw->VtxBuffer.Size; ++v)
        draw->VtxBuffer[v].pos.x += (baseline - draw->VtxBuffer[v].pos.y) * 0.2f;
    }
    if (p.style.underline || hovered[f.piece]) {
      // Two points below the baseline, floored and offset half a pixel so the one-pixel line lands
      // on a pixel row.
      const float uy = std::floor(pos.y + mm.ascent + 2.0f) + 0.5f;
      draw->AddLine(ImVec2(pos.x, uy), ImVec2(pos.x + f.width, uy), colour, 1.0f);
    }
  }
  // Returning to the origin and adding one Dummy reserves the whole text rectangle as a single
  // item and moves the cursor below it.
  ImGui::SetCursorScreenPos(origin);
  ImGui::Dummy(ImVec2(total_w, y));
  return clicked;
}

float wrap_width() {
  const ImGuiWindow* window = ImGui::GetCurrentWindow();
  const float x = ImGui::GetCursorScreenPos().x;
  // The wrap position is window-local, so window position minus scroll turns it into a screen x.
  const float right = window->DC.TextWrapPos > 0.0f
                          ? window->Pos.x - window->Scroll.x + window->DC.TextWrapPos
                          : x + ImGui::GetContentRegionAvail().x;
  return std::max(right - x, 1.0f);
}

void label(std::string_view text, const TextStyle& style) {
  flow({Piece{std::string(text), style}}, wrap_width());
}

void label_line(std::string_view text, const TextStyle& style) {
  // One unbreakable piece at unlimited width, so it never wraps.
  flow({Piece{std::string(text), style, false}}, FLT_MAX);
}

bool link(std::string_view text, const TextStyle& style) {
  // The only piece has index 0, so a click returns 0.
  return flow({Piece{std::string(text), style, true, true}}, wrap_width()) == 0;
}

void section_label(Colour colour, std::string_view text) { label(text, bold(11.5f, colour)); }

// Moves the cursor without adding an item, so unlike end_space it does not extend the content
// size.
void space(float points) { ImGui::SetCursorPosY(ImGui::GetCursorPosY() + points); }

void end_space(float points) { ImGui::Dummy(ImVec2(0.0f, points)); }

BoxStyle card_style(const Palette& p) { return BoxStyle{p.card, p.border, 10.0f, 16.0f, 16.0f}; }

BoxStyle inset_style(const Palette& p) { return BoxStyle{p.inset, p.border, 8.0f, 14.0f, 10.0f}; }

void begin_box(std::string_view id, const BoxStyle& style, float width) {
  const ImGuiID key = ImGui::GetID(id.data(), id.data() + id.size());
  ImGuiStorage* storage = ImGui::GetStateStorage();
  // The height measured by end_box last frame; 1 point on a box's first frame, after which end_box
  // stores the real height and asks for a relayout.
  const float height = storage->GetFloat(key, 1.0f);
  if (width <= 0.0f) width = ImGui::GetContentRegionAvail().x;
  ImGui::PushStyleColor(ImGuiCol_ChildBg, packed(style.fill));
  // Without a stroke, a transparent border of zero width.
  ImGui::PushStyleColor(ImGuiCol_Border, style.stroke ? packed(*style.stroke) : 0u);
  ImGui::PushStyleVar(ImGuiStyleVar_ChildRounding, style.rounding);
  ImGui::PushStyleVar(ImGuiStyleVar_ChildBorderSize, style.stroke ? 1.0f : 0.0f);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(style.pad_x, style.pad_y));
  ImGui::BeginChild(key, ImVec2(width, height), style.stroke.has_value(),
                    ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse |
                        ImGuiWindowFlags_AlwaysUseWindowPadding);
  // The pushed styles only need to last through BeginChild, which reads them.
  ImGui::PopStyleVar(3);
  ImGui::PopStyleColor(2);
  g_boxes.push_back({key, storage, height});
}

void end_box() {
  ImGuiWindow* window = ImGui::GetCurrentWindow();
  // Measured from the child's top to its furthest cursor plus the bottom padding, rounded up; it
  // must be read before EndChild changes the current window.
  const float content =
      std::ceil(window->DC.CursorMaxPos.y - window->Pos.y + window->WindowPadding.y);
  ImGui::EndChild();
  const BoxFrame frame = g_boxes.back();
  g_boxes.pop_back();
  // A half-point tolerance keeps rounding jitter from requesting relayouts over and over.
  if (std::fabs(content - frame.stored) > 0.5f) {
    frame.storage->SetFloat(frame.key, content);
    g_relayout = true;
  }
}

void spinner(float side, Colour colour) {
  const ImVec2 pos = ImGui::GetCursorScreenPos();
  ImGui::Dummy(ImVec2(side, side));
  // The radius leaves a 3-point margin; the 4.5-radian arc turns at 6 radians a second.
  const float r = side * 0.5f - 3.0f;
  const ImVec2 centre(pos.x + side * 0.5f, pos.y + side * 0.5f);
  const float start = static_cast<float>(ImGui::GetTime()) * 6.0f;
  ImDrawList* draw = ImGui::GetWindowDrawList();
  draw->PathArcTo(centre, r, start, start + 4.5f, 24);
  draw->PathStroke(packed(colour), 0, 2.5f);
  g_animate = true;
}

int column_count(float available, float per_column) {
  const float q = available / per_column;
  // The negated test also catches NaN, as from 0 / 0. Otherwise the count is truncated and capped:
  // 700 / 300 gives 2 and 1000 / 300 gives 3.
  if (!(q >= 1.0f)) return 1;  // below 1, or not a number
  return q >= 3.0f ? 3 : static_cast<int>(q);
}

ColumnRow::ColumnRow(int n, float available) : n_(n) {
  spacing_ = ImGui::GetStyle().ItemSpacing.x;
  // For 3 columns over 620 points with spacing 10: (620 - 20) / 3 = 200 each, never below 1.
  width_ = std::max((available - spacing_ * static_cast<float>(n - 1)) / static_cast<float>(n), 1.0f);
  const ImVec2 start = ImGui::GetCursorScreenPos();
  x0_ = start.x;
  y0_ = start.y;
  bottom_ = start.y;
}

void ColumnRow::column(int k) {
  // Closes the previous column's group and keeps the lowest bottom seen so far.
  if (open_) {
    ImGui::PopTextWrapPos();
    ImGui::EndGroup();
    bottom_ = std::max(bottom_, ImGui::GetItemRectMax().y);
  }
  const float x = x0_ + static_cast<float>(k) * (width_ + spacing_);
  ImGui::SetCursorScreenPos(ImVec2(x, y0_));
  ImGui::BeginGroup();
  // The wrap position is window-local, so it is built from the local cursor x that matches the
  // screen x just set.
  ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + width_);
  open_ = true;
}

void ColumnRow::finish() {
  if (open_) {
    ImGui::PopTextWrapPos();
    ImGui::EndGroup();
    bottom_ = std::max(bottom_, ImGui::GetItemRectMax().y);
    open_ = false;
  }
  ImGui::SetCursorScreenPos(ImVec2(x0_, y0_));
  // One Dummy from the row's top covers every column, so the cursor continues below the tallest
  // one.
  ImGui::Dummy(ImVec2(width_ * static_cast<float>(n_) + spacing_ * static_cast<float>(n_ - 1),
                      bottom_ - y0_));
}

void card_columns(int n, float available, std::size_t start, std::size_t count, const Palette& palette,
                  const std::function<void(std::size_t index)>& content) {
  ColumnRow row(n, available);
  // Stops at `count`, so a last row may hold fewer cards while keeping the widths of n columns.
  for (int k = 0; k < n && start + static_cast<std::size_t>(k) < count; ++k) {
    const std::size_t index = start + static_cast<std::size_t>(k);
    row.column(k);
    // Gives each card's "##card" id its own scope.
    ImGui::PushID(static_cast<int>(index));
    begin_box("##card", card_style(palette), row.column_width());
    content(index);
    end_box();
    ImGui::PopID();
  }
  row.finish();
}

bool enter_pressed() {
  return ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Enter)) ||
         ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_KeyPadEnter));
}

bool take_animate() {
  // Reads and clears the flag, so each spinner frame reports it once.
  const bool a = g_animate;
  g_animate = false;
  return a;
}

bool take_relayout() {
  const bool r = g_relayout;
  g_relayout = false;
  return r;
}

}  // namespace kestov
