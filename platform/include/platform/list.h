// Item lists: a doubly linked list of items with a compare function that
// decides where new items go, one current list, a stack of saved lists, and
// the pick list that lets the user choose an item in the current window.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace platform {

struct ListItem {
  uint8_t flags = 0;  // bit 0: marked
  ListItem* previous = nullptr;
  ListItem* next = nullptr;
  void* data = nullptr;
  std::string text;
};

constexpr uint8_t LIST_ITEM_MARKED = 0x01;

// Negative: a before b. A new item goes before the first item that compares
// greater than it, so a compare that always answers "less" keeps insertion
// order.
using ListCompare = int (*)(const ListItem* a, const ListItem* b);
int CompareListText(const ListItem* a, const ListItem* b);
int CompareAlwaysLess(const ListItem* a, const ListItem* b);

struct ListState {
  ListItem* head = nullptr;
  ListItem* tail = nullptr;
  ListCompare compare = CompareListText;
};

// The current list.
ListState& CurrentList();
void NewList();  // an empty current list with the text order
void SetListCompare(ListCompare compare);
ListItem* AddListItem(std::string text, void* data = nullptr);
void SortList();  // stable: equal items keep their order
ListItem* GetFirstListItem();
ListItem* GetNthListItem(int n);  // 0-based; null past the end
int GetListItemIndex(const ListItem* item);  // -1 when not in the list
int CountListItems();
// Frees the items of the current list (their data through free_data when
// given) and leaves it empty.
void FreeList(const std::function<void(void*)>& free_data = nullptr);

// Saved lists: PushList keeps the current list and starts an empty one;
// PopList brings it back. SaveList copies the current list's state without a
// stack; RestoreList makes a saved state current, and only in place of an
// empty list (after PushList, NewList or FreeList): over one that holds
// items, whose items would be lost, it stops the program. ExchangeList swaps
// the current list with a saved one, so that neither is lost.
void PushList();
void PopList();
void SaveList(ListState& out);
void RestoreList(const ListState& state);
void ExchangeList(ListState& other);

// Marks.
void ClearListMarks();
int CountListMarks();
bool HasListMarks();
void PushListMarks();  // keeps the marks aside and clears them
void PopListMarks();   // brings kept marks back

// Pick list in the current window: the items one per content row, the
// current one highlighted. Ends on an enabled end key and returns its bit:
// logical 0 -> 0x01, 4 -> 0x02, 5 -> 0x04, 6 -> 0x08, 7 -> 0x10, 10 -> 0x40
// (5, 6 and 7 only while an item is current); key 2 clears the marks.
// `top` is the first item shown (null: from the first item of the list); it
// moves only as far as it must to show `current`, and never so far that
// rows stay empty while items are hidden above.
using ListFormatter = std::function<std::string(const ListItem&, int width)>;
int PickFromList(int pick_flags, ListItem*& top, ListItem*& current,
                 const ListFormatter& formatter, int& marks);
// Draws the visible items from `top` with `current` highlighted.
void DrawPickList(ListItem* top, ListItem* current, const ListFormatter& formatter);
int SetPickListMarkColumn(int width);  // returns the former width
int PickListMarkColumn();

// Back to the start state (empty current list, no saved lists); items are
// freed.
void ResetLists();

}  // namespace platform
