#pragma once

// The sounds the countdown asks for; the sound layer binds them to files.
enum class TCue { TickCue, LastSecondsCue, EndCue };
