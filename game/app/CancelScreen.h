// What the NO key opens from a story screen with no dialog or view of its own open.
#pragma once

class CApp;

// By configuration entry 8: 1 the settings (top-level kind 13), 3 saving (8), 4 loading (7), each called over
// 30 frames; any other value opens nothing.
void CallCancelScreen(CApp& app);
