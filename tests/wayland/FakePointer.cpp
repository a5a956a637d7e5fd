// Moves the pointer of a KWin compositor through its fake-input protocol, on commands from its
// input: each line "X Y" puts the pointer at that position of the compositor's space and
// answers "ok" once the compositor has it. The compositor must offer the protocol to this
// client (KWIN_WAYLAND_NO_PERMISSION_CHECKS=1). Ends at the end of its input; exits 1 when the
// compositor cannot be reached or offers no fake input.
#include <wayland-client.h>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>

#include "fake-input-client-protocol.h"

namespace {

struct Globals {
  org_kde_kwin_fake_input* fakeInput = nullptr;
};

void OnGlobal(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
              std::uint32_t version) {
  if (std::strcmp(interface, org_kde_kwin_fake_input_interface.name) != 0 || version < 3) return;
  static_cast<Globals*>(data)->fakeInput = static_cast<org_kde_kwin_fake_input*>(
      wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, 3));
}

void OnGlobalRemove(void*, wl_registry*, std::uint32_t) {}

const wl_registry_listener kRegistryListener{OnGlobal, OnGlobalRemove};

struct DisplayCloser {
  void operator()(wl_display* display) const { wl_display_disconnect(display); }
};
struct RegistryDestroyer {
  void operator()(wl_registry* registry) const { wl_registry_destroy(registry); }
};
struct FakeInputDestroyer {
  void operator()(org_kde_kwin_fake_input* fakeInput) const {
    org_kde_kwin_fake_input_destroy(fakeInput);
  }
};

}  // namespace

int main() {
  const std::unique_ptr<wl_display, DisplayCloser> display(wl_display_connect(nullptr));
  if (!display) {
    std::cerr << "no Wayland compositor\n";
    return 1;
  }
  Globals globals;
  const std::unique_ptr<wl_registry, RegistryDestroyer> registry(
      wl_display_get_registry(display.get()));
  wl_registry_add_listener(registry.get(), &kRegistryListener, &globals);
  wl_display_roundtrip(display.get());
  const std::unique_ptr<org_kde_kwin_fake_input, FakeInputDestroyer> fakeInput(globals.fakeInput);
  if (!fakeInput) {
    std::cerr << "the compositor offers no fake input\n";
    return 1;
  }
  org_kde_kwin_fake_input_authenticate(fakeInput.get(), "showsaver tests", "pointer tests");
  std::string line;
  while (std::getline(std::cin, line)) {
    double x = 0;
    double y = 0;
    if (std::sscanf(line.c_str(), "%lf %lf", &x, &y) != 2) continue;
    org_kde_kwin_fake_input_pointer_motion_absolute(fakeInput.get(), wl_fixed_from_double(x),
                                                    wl_fixed_from_double(y));
    if (wl_display_roundtrip(display.get()) < 0) return 1;
    std::cout << "ok" << std::endl;
  }
  return 0;
}
