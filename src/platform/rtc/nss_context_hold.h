#pragma once

// Keeps the NSS library initialised for as long as it lives. The engine's SRTP library tests each
// of its ciphers as the engine core is created, opening and closing an NSS context for each one;
// with no other context open, NSS loads and unloads its crypto modules every time, which is a
// good part of the engine's start-up. Holding one context open across the core's creation makes
// those openings cheap; NSS shuts down again when the hold ends.
class NssContextHold {
  public:
    NssContextHold();
    ~NssContextHold();
    NssContextHold(const NssContextHold&) = delete;
    NssContextHold& operator=(const NssContextHold&) = delete;

    bool Holding() const { return context_ != nullptr; }

  private:
    struct NSSInitContextStr* context_ = nullptr;
};
