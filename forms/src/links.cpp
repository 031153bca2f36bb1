// Neighbour links of the fields of a form, computed from the positions of
// their value areas.
#include <cstdlib>
#include <vector>

#include "forms/forms.h"
#include "platform/alloc.h"

namespace forms {
namespace {

struct Rect {
  int top, bottom, left, right;
};

enum class Dir { Up, Down, Left, Right };

bool Unlinked(const FieldRecord& f) { return f.options & FIELD_OPT_UNLINKED; }

// Whether j lies wholly on the side `dir` of i, and its two distances.
bool Candidate(Dir dir, const Rect& i, const Rect& j, int& first, int& second) {
  switch (dir) {
    case Dir::Up:
      if (j.bottom > i.top) return false;
      first = i.top - j.bottom;
      second = std::abs(j.left - i.left);
      return true;
    case Dir::Down:
      if (j.top < i.bottom) return false;
      first = j.top - i.bottom;
      second = std::abs(j.left - i.left);
      return true;
    case Dir::Left:
      if (j.right > i.left) return false;
      first = i.left - j.right;
      second = std::abs(j.top - i.top);
      return true;
    case Dir::Right:
      if (j.left < i.right) return false;
      first = j.left - i.right;
      second = std::abs(j.top - i.top);
      return true;
  }
  return false;
}

bool Overlap(int a0, int a1, int b0, int b1) { return a0 <= b1 && b0 <= a1; }

// The best field for i among those `allowed`, by the rule of `dir`; ties
// of both distances keep the lower index.
template <class Allowed>
uint8_t Best(const std::vector<Rect>& r, size_t i, Dir dir, Allowed allowed) {
  int best = -1, best_first = 0, best_second = 0;
  for (size_t j = 0; j < r.size(); ++j) {
    if (j == i || !allowed(j)) continue;
    int first = 0, second = 0;
    if (!Candidate(dir, r[i], r[j], first, second)) continue;
    if (best < 0 || first < best_first || (first == best_first && second < best_second)) {
      best = static_cast<int>(j);
      best_first = first;
      best_second = second;
    }
  }
  return best < 0 ? LINK_NONE : static_cast<uint8_t>(best);
}

}  // namespace

int LinkFormFields(FormRecord& form, LinkOrder order, bool wrap) {
  auto& f = form.fields;
  const size_t n = f.size();
  if (!platform::AllocationAllowed()) return 0;  // the work table
  std::vector<Rect> r(n);
  for (size_t i = 0; i < n; ++i)
    r[i] = {f[i].row, f[i].row + f[i].height - 1, f[i].col, f[i].col + f[i].width - 1};
  auto linked = [&](size_t j) { return !Unlinked(f[j]); };

  for (size_t i = 0; i < n; ++i) {
    f[i].up = f[i].down = f[i].left = f[i].right = LINK_NONE;
    if (Unlinked(f[i])) continue;
    auto cols = [&](size_t j) { return linked(j) && Overlap(r[i].left, r[i].right, r[j].left, r[j].right); };
    auto rows = [&](size_t j) { return linked(j) && Overlap(r[i].top, r[i].bottom, r[j].top, r[j].bottom); };
    f[i].up = Best(r, i, Dir::Up, cols);
    f[i].down = Best(r, i, Dir::Down, cols);
    f[i].left = Best(r, i, Dir::Left, rows);
    f[i].right = Best(r, i, Dir::Right, rows);
  }

  // The first and last linked fields: the ends of the previous/next chain
  // and of the wrap, so that every linked field has a way in and out even
  // when the form's first or last field is unlinked.
  int first_linked = -1, last_linked = -1;
  for (size_t i = 0; i < n; ++i)
    if (linked(i)) {
      if (first_linked < 0) first_linked = static_cast<int>(i);
      last_linked = static_cast<int>(i);
    }

  if (order == LinkOrder::COLUMNS || order == LinkOrder::ROWS) {
    const bool columns = order == LinkOrder::COLUMNS;
    for (size_t i = 0; i < n; ++i) {
      if (Unlinked(f[i])) continue;
      f[i].previous = columns ? f[i].up : f[i].left;
      f[i].next = columns ? f[i].down : f[i].right;
    }
    auto end = [&](int i, int fallback) { return (i >= 0 && i < static_cast<int>(n) && linked(static_cast<size_t>(i))) ? i : fallback; };
    int first = end(form.first, first_linked), last = end(form.last, last_linked);
    if (first >= 0 && last >= 0) {
      f[static_cast<size_t>(first)].previous = static_cast<uint8_t>(last);
      f[static_cast<size_t>(last)].next = static_cast<uint8_t>(first);
    }
    // The end of each column (row) goes on to the nearest column (row) start.
    for (size_t i = 0; i < n; ++i) {
      if (Unlinked(f[i]) || f[i].next != LINK_NONE) continue;
      uint8_t j = Best(r, i, columns ? Dir::Right : Dir::Down,
                       [&](size_t k) { return linked(k) && f[k].previous == LINK_NONE; });
      if (j == LINK_NONE) continue;
      f[i].next = j;
      f[j].previous = static_cast<uint8_t>(i);
    }
  } else {
    form.first = 0;
    int last_seen = -1;
    for (size_t i = 0; i < n; ++i) {
      if (Unlinked(f[i])) continue;
      f[i].previous = last_seen < 0 ? LINK_NONE : static_cast<uint8_t>(last_seen);
      last_seen = static_cast<int>(i);
    }
    form.last = static_cast<uint8_t>(n > 0 ? n - 1 : 0);
    int next_seen = -1;
    for (size_t k = n; k-- > 0;) {
      if (Unlinked(f[k])) continue;
      f[k].next = next_seen < 0 ? LINK_NONE : static_cast<uint8_t>(next_seen);
      next_seen = static_cast<int>(k);
    }
    if (first_linked >= 0) {
      f[static_cast<size_t>(first_linked)].previous = static_cast<uint8_t>(last_linked);
      f[static_cast<size_t>(last_linked)].next = static_cast<uint8_t>(first_linked);
    }
  }

  if (wrap && first_linked >= 0) {
    f[static_cast<size_t>(first_linked)].left = static_cast<uint8_t>(last_linked);
    f[static_cast<size_t>(last_linked)].right = static_cast<uint8_t>(first_linked);
    // Each row end goes on to the start of the nearest row below.
    for (size_t i = 0; i < n; ++i) {
      if (Unlinked(f[i]) || f[i].right != LINK_NONE) continue;
      uint8_t j = Best(r, i, Dir::Down, [&](size_t k) { return linked(k) && f[k].left == LINK_NONE; });
      if (j == LINK_NONE) continue;
      f[i].right = j;
      f[j].left = static_cast<uint8_t>(i);
    }
  }
  return 0;
}

}  // namespace forms
