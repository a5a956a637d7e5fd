#pragma once

#include <QEvent>
#include <cstdint>
#include <exception>

// The events the worker posts to its view.

// The worker's body has ended (the view's "worker done" message, user message 1).
inline constexpr auto kWorkerDoneEvent = static_cast<QEvent::Type>(QEvent::User + 1);

// The worker has composed a frame and waits until the view has repainted it.
class RepaintRequestEvent : public QEvent {
 public:
  static constexpr auto kType = static_cast<QEvent::Type>(QEvent::User + 2);
  explicit RepaintRequestEvent(std::uint64_t ticket) : QEvent(kType), Ticket(ticket) {}
  const std::uint64_t Ticket;
};

// A frame failed on the worker, and the transition was ended before the worker's hand-back
// event came: the failure is raised from this event instead.
class FrameFailureEvent : public QEvent {
 public:
  static constexpr auto kType = static_cast<QEvent::Type>(QEvent::User + 3);
  explicit FrameFailureEvent(std::exception_ptr failure) : QEvent(kType), Failure(failure) {}
  const std::exception_ptr Failure;
};
