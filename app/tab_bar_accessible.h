// What a screen reader sees of a tab bar: its tabs as page tabs, named by
// their text, the current one reported selected (and a change of page as a
// change of that state), each one chosen by its action.
#pragma once

namespace tscsim {

// Makes every tab bar of the program speak so; installed once.
void InstallTabBarAccessible();

}  // namespace tscsim
