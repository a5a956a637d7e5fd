/*
 * Picks the index of the next show item, in order or from a random draw, and tells which item
 * comes next where that can be known in advance.
 */
#include "host/ItemOrder.h"

std::int32_t NextItemInOrder(std::int32_t current, std::int32_t itemCount) {
  std::int32_t next = current + 1;
  // The last item wraps to 0. With 3 items, current 2 gives 0.
  if (next > itemCount - 1) next = 0;
  return next;
}

std::int32_t NextItemAtRandom(std::int32_t draw, std::int32_t& prevRandom, std::int32_t itemCount) {
  std::int32_t next = draw;
  // With 3 items and prevRandom 1, a draw of 1 gives 2. A draw of 2 after 2 gives 3, which wraps
  // to 0.
  if (next == prevRandom) next = next + 1;
  if (next > itemCount - 1) next = 0;
  prevRandom = next;
  return next;
}

std::int32_t KnownNextItem(std::int32_t current, std::int32_t itemCount, bool randomOrder) {
  if (!randomOrder) return NextItemInOrder(current, itemCount);
  // With two items the pick is the other one (0 gives 1, 1 gives 0). With one item, 1-1-0 gives 0.
  return itemCount <= 2 ? itemCount - 1 - current : -1;
}
