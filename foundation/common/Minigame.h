#pragma once

/// The minigames, by their saved index.
enum class Minigame { PetsRacing = 0, Drawing = 1, HatDecoration = 2, Golf = 3, Jumper = 4 };

/// Whether a minigame can be played.
enum class MinigameState { Locked = 0, Unlocked = 1 };

/// The enumeration name ("Jumper"), as analytics events spell it.
inline const char* MinigameName(Minigame minigame) {
    switch (minigame) {
        case Minigame::PetsRacing: return "PetsRacing";
        case Minigame::Drawing: return "Drawing";
        case Minigame::HatDecoration: return "HatDecoration";
        case Minigame::Golf: return "Golf";
        case Minigame::Jumper: return "Jumper";
    }
    return "PetsRacing";
}

/// The minigame's picture tile (the selection window's panels, the offers, the door signs).
inline const char* MinigameTileArt(Minigame minigame) {
    switch (minigame) {
        case Minigame::PetsRacing: return "ui/minigame_racing";
        case Minigame::Drawing: return "ui/minigame_drawing";
        case Minigame::HatDecoration: return "ui/minigame_hats";
        case Minigame::Golf: return "ui/minigame_golf";
        case Minigame::Jumper: return "ui/minigame_jumper";
    }
    return "ui/minigame_racing";
}
