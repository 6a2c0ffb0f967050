// The exit "PMREXXIO" (RXSIO): SAY and trace lines go to the console, PULL
// and interactive-trace pauses take their line from it. It handles every
// subfunction itself, even with no console there: a declined read would make
// the interpreter read the program's own standard input.
#include "platform/rexxio/sio_exit.h"

#include <atomic>
#include <cstring>
#include <string>

#include "platform/rexx/stack_guard.h"
#include "platform/rexxio/channel.h"
#include "platform/rexxio/rexxio.h"

namespace rexxio::detail {

namespace {

using namespace os2;

// The interface's parameter blocks for RXSIO: each holds one string.
struct SioString {
  RXSTRING text;
};

std::atomic<void (*)(std::string_view)> trace_listener{nullptr};

void write(PEXIT parameters, bool trace) {
  const RXSTRING& s = reinterpret_cast<SioString*>(parameters)->text;
  const std::string_view text =
      s.strptr != nullptr ? std::string_view(s.strptr, s.strlength) : std::string_view();
  if (auto* listener = trace_listener.load(); trace && listener != nullptr) listener(text);
  channel().write(text);
}

// The interpreter offers a buffer (256 bytes) and frees a longer answer that
// we hand over in its own storage instead.
void answer(PEXIT parameters, const std::string& line) {
  RXSTRING& r = reinterpret_cast<SioString*>(parameters)->text;
  if (r.strptr == nullptr || line.size() + 1 > r.strlength) {
    auto* storage = static_cast<char*>(RexxAllocateMemory(static_cast<ULONG>(line.size() + 1)));
    if (storage == nullptr) {
      r.strlength = 0;  // no room anywhere: an empty answer rather than a cut one
      return;
    }
    r.strptr = storage;
  }
  std::memcpy(r.strptr, line.data(), line.size());
  r.strptr[line.size()] = '\0';
  r.strlength = static_cast<ULONG>(line.size());
}

void read(PEXIT parameters, bool pause) { answer(parameters, channel().read(pause).value_or(std::string())); }

}  // namespace

LONG sio_exit(LONG function, LONG subfunction, PEXIT parameters) {
  if (function != RXSIO || parameters == nullptr) return RXEXIT_NOT_HANDLED;
  switch (subfunction) {
    case RXSIOTRC:
      // The traceback of a run a guard stopped: a line per level.
      if (rexx::stack_guard::run_stopped()) return RXEXIT_HANDLED;
      [[fallthrough]];
    case RXSIOSAY: write(parameters, subfunction == RXSIOTRC); return RXEXIT_HANDLED;
    case RXSIOTRD: read(parameters, false); return RXEXIT_HANDLED;
    case RXSIODTR: read(parameters, true); return RXEXIT_HANDLED;
    default: return RXEXIT_NOT_HANDLED;
  }
}

}  // namespace rexxio::detail

namespace rexxio {

void set_trace_listener(void (*listener)(std::string_view)) { detail::trace_listener = listener; }

}  // namespace rexxio
