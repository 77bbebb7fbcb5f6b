// When the player's system requests (the system menu, the preferences, quick
// save and quick load) may act over the game.
#pragma once

// Over the story wherever it stands (typing, at a click wait, at a choice,
// in a timed pause) and at the table between rounds; never over another
// screen, the name entry, a running fade outside a click wait, or a story
// that locked the menu.
bool GameOpenToRequests();
