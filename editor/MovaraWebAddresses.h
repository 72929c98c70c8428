#pragma once

// The maker's addresses, in one place. The plug-in's build settings name the web site and the
// support address too (for the VST3 factory information): keep them in step with these.
namespace MovaraWebAddresses
{
inline constexpr const char* website = "https://www.movara.example";
// Opened by "Movara Website" in the option menu.
inline constexpr const char* shopPage = "https://www.movara.example/shop/pondrel-tx5148";
// Named in the message about a preset made by a newer version.
inline constexpr const char* downloadPage = "https://www.movara.example/downloads/pondrel-tx5148";
inline constexpr const char* supportEmail = "support@movara.example";
}
