#include "platform/list.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include "platform/keys.h"
#include "platform/palette.h"
#include "platform/window.h"

namespace platform {
namespace {

ListState g_current;
std::vector<ListState> g_stack;
// Each entry remembers marked items by pointer and owns none of them.
std::vector<std::vector<ListItem*>> g_mark_stack;
int g_mark_column = 0;

// Puts the item in front of before, or at the end when before is null. The item must not be linked
// already, as its old neighbours are not updated.
void Link(ListItem* item, ListItem* before) {
  ListState& l = g_current;
  item->next = before;
  item->previous = before ? before->previous : l.tail;
  if (item->previous) item->previous->next = item;
  else l.head = item;
  if (before) before->previous = item;
  else l.tail = item;
}

void Unlink(ListItem* item) {
  ListState& l = g_current;
  if (item->previous) item->previous->next = item->next;
  else l.head = item->next;
  if (item->next) item->next->previous = item->previous;
  else l.tail = item->previous;
  item->previous = item->next = nullptr;
}

int VisibleRows() {
  WindowSpec s;
  GetWindowSpec(CurrentWindow(), s);
  // Reports at least one row, so paging and scrolling always have a step to work with.
  return std::max(s.content_rows, 1);
}

int VisibleCols() {
  WindowSpec s;
  GetWindowSpec(CurrentWindow(), s);
  return s.content_cols;
}

}  // namespace

int CompareListText(const ListItem* a, const ListItem* b) { return a->text.compare(b->text); }
// As every item compares as less, AddListItem walks to the end and appends, and SortList moves
// nothing. This keeps a list in the order of entry.
int CompareAlwaysLess(const ListItem*, const ListItem*) { return -1; }

ListState& CurrentList() { return g_current; }

// Frees nothing, so the items must already be freed or held in a saved state.
void NewList() { g_current = ListState{}; }

void SetListCompare(ListCompare compare) { g_current.compare = compare ? compare : CompareListText; }

// Inserts after items that compare equal, so equal ones keep their order of entry. The list must
// already be in order for the result to be.
ListItem* AddListItem(std::string text, void* data) {
  auto* item = new ListItem;
  item->text = std::move(text);
  item->data = data;
  ListItem* before = g_current.head;
  while (before && g_current.compare(before, item) <= 0) before = before->next;
  Link(item, before);
  return item;
}

// Keeps equal items in their order. With B, C, A, the C stays, then A passes C and B and is linked
// in front of B.
void SortList() {
  // Insertion sort: an item moves only past items that compare greater.
  ListItem* item = g_current.head ? g_current.head->next : nullptr;
  while (item) {
    // Fetched before the item moves, because relinking changes its next pointer.
    ListItem* next = item->next;
    ListItem* pos = item->previous;
    if (pos && g_current.compare(pos, item) > 0) {
      while (pos->previous && g_current.compare(pos->previous, item) > 0) pos = pos->previous;
      Unlink(item);
      Link(item, pos);
    }
    item = next;
  }
}

ListItem* GetFirstListItem() { return g_current.head; }

ListItem* GetNthListItem(int n) {
  if (n < 0) return nullptr;
  ListItem* it = g_current.head;
  while (it && n-- > 0) it = it->next;
  return it;
}

// Also serves as the membership test: it compares addresses only and returns -1 for an item not in
// the list, or for null.
int GetListItemIndex(const ListItem* item) {
  int i = 0;
  for (ListItem* it = g_current.head; it; it = it->next, ++i)
    if (it == item) return i;
  return -1;
}

int CountListItems() {
  int n = 0;
  for (ListItem* it = g_current.head; it; it = it->next) ++n;
  return n;
}

// The comparison stays set; only the items go.
void FreeList(const std::function<void(void*)>& free_data) {
  ListItem* it = g_current.head;
  while (it) {
    // Must be read before the item is deleted.
    ListItem* next = it->next;
    if (free_data && it->data) free_data(it->data);
    delete it;
    it = next;
  }
  g_current.head = g_current.tail = nullptr;
}

void PushList() {
  g_stack.push_back(g_current);
  // The new list starts with the default comparison, not that of the list pushed.
  g_current = ListState{};
}

// Overwrites the current list without freeing it, so its items must be freed or saved first.
void PopList() {
  if (g_stack.empty()) return;
  g_current = g_stack.back();
  g_stack.pop_back();
}

void SaveList(ListState& out) { out = g_current; }
void RestoreList(const ListState& state) {
  if (g_current.head != nullptr && g_current.head != state.head) {
    // A programming error that would leak the current items or, kept in
    // two places, free them twice.
    std::fputs("RestoreList: the current list still holds items\n", stderr);
    std::abort();
  }
  g_current = state;
}

void ExchangeList(ListState& other) { std::swap(g_current, other); }

void ClearListMarks() {
  for (ListItem* it = g_current.head; it; it = it->next) it->flags &= ~LIST_ITEM_MARKED;
}

int CountListMarks() {
  int n = 0;
  for (ListItem* it = g_current.head; it; it = it->next)
    if (it->flags & LIST_ITEM_MARKED) ++n;
  return n;
}

bool HasListMarks() { return CountListMarks() > 0; }

void PushListMarks() {
  std::vector<ListItem*> marked;
  for (ListItem* it = g_current.head; it; it = it->next)
    if (it->flags & LIST_ITEM_MARKED) marked.push_back(it);
  g_mark_stack.push_back(std::move(marked));
  ClearListMarks();
}

void PopListMarks() {
  if (g_mark_stack.empty()) return;
  ClearListMarks();
  // Items that have left the list since the push are skipped without being touched.
  for (ListItem* it : g_mark_stack.back())
    if (GetListItemIndex(it) >= 0) it->flags |= LIST_ITEM_MARKED;
  g_mark_stack.pop_back();
}

// Returns the former width so that a caller can put it back.
int SetPickListMarkColumn(int width) {
  int former = g_mark_column;
  g_mark_column = std::max(width, 0);
  return former;
}
int PickListMarkColumn() { return g_mark_column; }

void DrawPickList(ListItem* top, ListItem* current, const ListFormatter& formatter) {
  int rows = VisibleRows(), cols = VisibleCols();
  int mark = std::min(g_mark_column, cols);
  ListItem* it = top;
  for (int r = 0; r < rows; ++r) {
    int cls = (it && it == current) ? CLASS_HIGHLIGHT : CLASS_VALUE;
    FillArea(r, 0, 1, cols, ' ', cls);
    if (it) {
      // One column of margin before the mark column and the text.
      if (mark > 0 && (it->flags & LIST_ITEM_MARKED)) PutText(r, 1, "\xFB", cls);
      int width = cols - mark - 1;
      std::string text = formatter ? formatter(*it, width) : it->text;
      if (static_cast<int>(text.size()) > width) text.resize(static_cast<size_t>(std::max(width, 0)));
      PutText(r, 1 + mark, text, cls);
      it = it->next;
    }
  }
  UpdateWindow();
}

// Returns the bit of pick_flags for the action that ended the pick. Keys whose bit is not set are
// ignored, so without 0x01 Esc does not leave the list. On return, top and current hold the view,
// ready to be passed in again, and marks holds the number of marked items.
int PickFromList(int pick_flags, ListItem*& top, ListItem*& current,
                 const ListFormatter& formatter, int& marks) {
  const int rows = VisibleRows();
  // The caller's item may no longer be in this list, so it is looked up before being used.
  if (current && GetListItemIndex(current) < 0) current = g_current.head;
  if (!current) current = g_current.head;

  KeySet saved = SaveEnabledKeys();
  // Logical key codes; keys not listed keep the state the caller gave them. RestoreEnabledKeys
  // undoes this at the end.
  for (int k : {0, 2, 4, 5, 6, 7, 10, 12, 13, 18, 19, 20, 21}) SetKeyEnabled(k, true);

  // The view moves only as far as it must to show the current item; with no
  // top given it starts from the first item, so a list that fits shows whole.
  // It never ends in empty rows while items are hidden above.
  auto keep_visible = [&] {
    // A top that is null or not in the list counts as the first item. With 10 rows, top at 0 and
    // the current item at 15, top moves to 6.
    int ti = std::max(GetListItemIndex(top), 0);
    if (current) {
      int ci = GetListItemIndex(current);
      if (ci < ti) ti = ci;
      else if (ci >= ti + rows) ti = ci - rows + 1;
    }
    // With 12 items and 10 rows, top can't go beyond 2.
    ti = std::min(ti, std::max(CountListItems() - rows, 0));
    top = GetNthListItem(ti);
  };
  auto step = [&](int n) {
    while (current && n > 0 && current->next) current = current->next, --n;
    while (current && n < 0 && current->previous) current = current->previous, ++n;
  };

  int result = -1;
  while (result < 0) {
    keep_visible();
    DrawPickList(top, current, formatter);
    if (current) {
      PlaceCursor(GetListItemIndex(current) - GetListItemIndex(top), 1);
    }
    Key key = GetKey();
    if (!key.logical) {
      // A typed character moves to the next item that starts with it.
      auto up = [](uint8_t c) { return (c >= 'a' && c <= 'z') ? static_cast<uint8_t>(c - 32) : c; };
      // An empty list has to be left out here, since the search below wraps round to the head and
      // reads it.
      if (!g_current.head) continue;
      ListItem* it = current ? current->next : g_current.head;
      // Counting the items makes the search visit each one once, the current item last, so it ends
      // when nothing matches.
      for (int n = CountListItems(); n > 0; --n) {
        if (!it) it = g_current.head;
        if (!it->text.empty() && up(static_cast<uint8_t>(it->text[0])) == up(key.code)) {
          current = it;
          break;
        }
        it = it->next;
      }
      continue;
    }
    switch (key.code) {
      case LK_UP: step(-1); break;
      case LK_DOWN: step(1); break;
      case LK_PGUP: step(-rows); break;
      case LK_PGDN: step(rows); break;
      case LK_HOME: current = g_current.head; break;
      case LK_END: current = g_current.tail; break;
      case LK_RESTORE: ClearListMarks(); break;
      case LK_ESC: if (pick_flags & 0x01) result = 0x01; break;
      case LK_FIELD_HELP: if (pick_flags & 0x02) result = 0x02; break;
      // This action and the next two apply to an item, so they need a current one.
      case LK_DELETE: if ((pick_flags & 0x04) && current) result = 0x04; break;
      case LK_EDIT_END: if ((pick_flags & 0x08) && current) result = 0x08; break;
      case LK_ENTER: if ((pick_flags & 0x10) && current) result = 0x10; break;
      case LK_FLIP: if (pick_flags & 0x40) result = 0x40; break;
      default: break;
    }
  }
  marks = CountListMarks();
  RestoreEnabledKeys(saved);
  return result;
}

void ResetLists() {
  FreeList();
  // Lists still on the stack own their items too; each is made current in turn so that FreeList
  // can delete them.
  for (ListState& s : g_stack) {
    g_current = s;
    FreeList();
  }
  g_stack.clear();
  // These entries point to items that have just been deleted.
  g_mark_stack.clear();
  g_current = ListState{};
  g_mark_column = 0;
}

}  // namespace platform
