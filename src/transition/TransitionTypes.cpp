/*
 * Maps the component's thread-priority and colour types to Qt's. Priorities correspond one to one,
 * and a value outside the enumeration falls back to normal priority. Colours pass through
 * RgbOfShowColor, which puts red in the low byte.
 */
#include "transition/TransitionTypes.h"

#include "showdata/ShowColor.h"

QThread::Priority ToQThreadPriority(TThreadPriority priority) {
  switch (priority) {
    case tpIdle:
      return QThread::IdlePriority;
    case tpLowest:
      return QThread::LowestPriority;
    case tpLower:
      return QThread::LowPriority;
    case tpNormal:
      return QThread::NormalPriority;
    case tpHigher:
      return QThread::HighPriority;
    case tpHighest:
      return QThread::HighestPriority;
    case tpTimeCritical:
      return QThread::TimeCriticalPriority;
  }
  return QThread::NormalPriority;
}

QColor ToQColor(TColor color) {
  const std::uint32_t rgb = RgbOfShowColor(color);
  return QColor(static_cast<int>(rgb & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                static_cast<int>((rgb >> 16) & 0xFF));
}
