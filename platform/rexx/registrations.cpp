/*
 * Keeps one process-wide table of the registrations wanted and, per thread, a copy of what that
 * thread's interpreter was given. A version number links them: each change to the table raises it,
 * and a thread whose number differs compares the two maps and repeats the differences on its own
 * interpreter. A thread without an interpreter changes the table alone. The table is read and
 * changed under its lock; only the version is also read without it.
 */
#include "platform/rexx/registrations.h"

#include <array>
#include <atomic>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <utility>

#include "platform/dos/dos.h"
#include "platform/dos/immortal.h"
#include "platform/rexx/regina.h"
#include "platform/rexx/thread_setup.h"

namespace rexx::registrations {
namespace {

using Key = std::pair<Kind, std::string>;  // the name in capitals

// The name keeps the caller's spelling, while the map key is in capitals. Equality covers all
// fields, so a name registered anew with another handler or user area counts as changed.
struct Entry {
  std::string name;
  void* handler = nullptr;
  // Tells a missing user area from one of eight zero bytes.
  bool has_user_area = false;
  std::array<os2::UCHAR, 8> user_area{};  // the interface's user area is 8 bytes: kept here
  bool operator==(const Entry&) const = default;
};

struct Store {
  std::mutex lock;
  std::map<Key, Entry> wanted;
  // Starts at 1 while a View starts at 0, so a thread's first check always compares the maps.
  std::atomic<std::uint64_t> version{1};
};
Store& store() { return dos::immortal<Store>(); }

// What the calling thread's interpreter holds. Map nodes do not move, so the
// user area handed to the interpreter stays where it was.
struct View {
  std::map<Key, Entry> applied;
  std::uint64_t version = 0;
};
thread_local View t_view;

// "MyFunc" and "MYFUNC" give the same key, but a function and an exit may share a name. toupper is
// undefined for negative values, hence the cast to unsigned char.
Key key_of(Kind kind, std::string_view name) {
  std::string upper(name);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return {kind, std::move(upper)};
}

// The interpreter gets a pointer into `e`, so an entry it accepts must be the node in
// t_view.applied, not a temporary.
os2::APIRET register_here(Kind kind, Entry& e) {
  os2::UCHAR* area = e.has_user_area ? e.user_area.data() : nullptr;
  switch (kind) {
    case Kind::subcom:
      return regina::register_subcom(e.name.c_str(), reinterpret_cast<os2::RexxSubcomHandler*>(e.handler),
                                     area);
    case Kind::function:
      return regina::register_function(e.name.c_str(),
                                       reinterpret_cast<os2::RexxFunctionHandler*>(e.handler));
    case Kind::exit:
      return regina::register_exit(e.name.c_str(), reinterpret_cast<os2::RexxExitHandler*>(e.handler), area);
  }
  return 0;
}

os2::APIRET deregister_here(Kind kind, os2::PCSZ name, os2::PCSZ module) {
  switch (kind) {
    case Kind::subcom: return regina::deregister_subcom(name, module);
    case Kind::function: return regina::deregister_function(name);
    case Kind::exit: return regina::deregister_exit(name, module);
  }
  return 0;
}

// With the store's lock held.
void sync_locked(Store& s, View& v) {
  const std::uint64_t now = s.version.load();
  if (v.version == now) return;
  // Outdated entries go first, because a name still registered would refuse its new handler. If
  // another thread dropped F and registered it with a different handler, this loop removes the old
  // F and the next one makes the new.
  for (auto it = v.applied.begin(); it != v.applied.end();) {
    auto wanted = s.wanted.find(it->first);
    if (wanted == s.wanted.end() || !(wanted->second == it->second)) {
      deregister_here(it->first.first, it->second.name.c_str(), nullptr);
      it = v.applied.erase(it);
    } else {
      ++it;
    }
  }
  for (const auto& [key, entry] : s.wanted) {
    if (v.applied.contains(key)) continue;
    register_here(key.first, v.applied[key] = entry);
  }
  v.version = now;
}

// What the interpreter answers for a registration without name or handler.
constexpr os2::APIRET bad_call(Kind kind) { return kind == Kind::function ? 70 : 1003; }

}  // namespace

void bring_thread_up_to_date() {
  Store& s = store();
  // The usual case takes no lock; sync_locked reads the version again under it.
  if (t_view.version == s.version.load(std::memory_order_acquire)) return;
  std::lock_guard lock(s.lock);
  sync_locked(s, t_view);
}

// Back to version 0, which the store never has, so the next check registers everything again.
void forget_thread() { t_view = View{}; }

// A thread that runs no macros (the main thread of the calculators, which
// registers at start and drops the registrations at the end) is spared an
// interpreter of its own: the store answers as the interpreter would.
constexpr os2::APIRET already_registered(Kind kind) { return kind == Kind::function ? 10 : 30; }
constexpr os2::APIRET not_registered = 30;

os2::APIRET add(Kind kind, os2::PCSZ name, void* handler, const os2::UCHAR* user_area) {
  if (name == nullptr || handler == nullptr) return bad_call(kind);
  Store& s = store();
  std::lock_guard lock(s.lock);
  Entry entry{name, handler, user_area != nullptr, {}};
  if (user_area != nullptr) std::memcpy(entry.user_area.data(), user_area, entry.user_area.size());
  const Key key = key_of(kind, name);
  if (!thread_prepared()) {
    if (s.wanted.contains(key)) return already_registered(kind);
    s.wanted[key] = entry;
    ++s.version;
    return 0;
  }
  // Brings in other threads' changes first, so a name they registered is found below and refused
  // here too.
  sync_locked(s, t_view);
  if (t_view.applied.contains(key)) return register_here(kind, entry);  // refused: the first one stays
  Entry& here = t_view.applied[key] = entry;
  const os2::APIRET rc = register_here(kind, here);
  if (rc != 0) {
    t_view.applied.erase(key);
    return rc;
  }
  s.wanted[key] = entry;
  // This thread already holds its own change and was in step before it, so it takes the new
  // number: from 5 both go to 6, and only threads still at 5 have to compare.
  t_view.version = ++s.version;
  return rc;
}

os2::APIRET remove(Kind kind, os2::PCSZ name, os2::PCSZ module) {
  if (name == nullptr) return bad_call(kind);
  Store& s = store();
  std::lock_guard lock(s.lock);
  const Key key = key_of(kind, name);
  if (!thread_prepared()) {
    if (s.wanted.erase(key) == 0) return not_registered;
    ++s.version;
    return 0;
  }
  sync_locked(s, t_view);
  const os2::APIRET rc = deregister_here(kind, name, module);
  if (rc == 0) {
    // Erased only after the interpreter has let go, since the node holds the user area it was
    // given.
    t_view.applied.erase(key);
    s.wanted.erase(key);
    t_view.version = ++s.version;
  }
  return rc;
}

}  // namespace rexx::registrations

namespace os2 {

using rexx::registrations::Kind;

// Parking comes before add takes the store's lock, so a thread held there does not block the
// others' registrations.
APIRET RexxRegisterSubcomExe(PCSZ name, RexxSubcomHandler* handler, UCHAR* user_area) {
  dos::park_if_suspended();
  return rexx::registrations::add(Kind::subcom, name, reinterpret_cast<void*>(handler), user_area);
}

APIRET RexxDeregisterSubcom(PCSZ name, PCSZ module) {
  dos::park_if_suspended();
  return rexx::registrations::remove(Kind::subcom, name, module);
}

APIRET RexxRegisterFunctionExe(PCSZ name, RexxFunctionHandler* handler) {
  dos::park_if_suspended();
  return rexx::registrations::add(Kind::function, name, reinterpret_cast<void*>(handler), nullptr);
}

APIRET RexxDeregisterFunction(PCSZ name) {
  dos::park_if_suspended();
  return rexx::registrations::remove(Kind::function, name, nullptr);
}

APIRET RexxRegisterExitExe(PCSZ name, RexxExitHandler* handler, UCHAR* user_area) {
  dos::park_if_suspended();
  return rexx::registrations::add(Kind::exit, name, reinterpret_cast<void*>(handler), user_area);
}

APIRET RexxDeregisterExit(PCSZ name, PCSZ module) {
  dos::park_if_suspended();
  return rexx::registrations::remove(Kind::exit, name, module);
}

}  // namespace os2
