#pragma once

#include <filesystem>
#include <string>
#include <vector>

// The XDG autostart entry that starts showsaver-idle at log-in:
// $XDG_CONFIG_HOME/autostart/showsaver-idle.desktop (default ~/.config).
std::filesystem::path AutostartPath();

// The entry's text: `daemon` run with `arguments`, quoted as desktop entries want.
std::string AutostartEntry(const std::string& daemon, const std::vector<std::string>& arguments);

// Writes the entry (replacing an older one) and returns its path. Throws EFCreateError.
std::filesystem::path InstallAutostart(const std::string& daemon,
                                       const std::vector<std::string>& arguments);

// Removes the entry; returns whether there was one.
bool UninstallAutostart();
