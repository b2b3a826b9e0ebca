/*
 * Goes through the root of the House layout piece by piece and hands each section it finds to the
 * builder of that piece, together with the layout reader and the house. The pieces do not depend
 * on each other here: a section that is absent is passed over and the next one is tried. Windows
 * come last and differ from the rest, since one key holds a list with any number of them.
 */
#include "items/FurnitureBuilder.h"

#include <nlohmann/json.hpp>

#include "foundation/scene/SceneLayout.h"
#include "items/armchair/ArmchairScene.h"
#include "items/babygym/BabyGymScene.h"
#include "items/ballpit/BallpitScene.h"
#include "items/bear/BearToyScene.h"
#include "items/bench/BenchHallScene.h"
#include "items/bookshelf/BookshelfScene.h"
#include "items/bubbles/BubbleMachineScene.h"
#include "items/airplane/ToyAirplaneScene.h"
#include "items/massagechair/MassageChairScene.h"
#include "items/piano/PianoScene.h"
#include "items/plant/NurseryPlantScene.h"
#include "items/stroller/StrollerScene.h"
#include "items/switches/LampScene.h"
#include "items/whiteboard/WhiteboardScene.h"

// The house is passed on as it came, without a check: HouseItemsBuilder::Build calls this even
// when it was given none.
void BuildFurniture(const SceneLayout& layout, const nlohmann::json& root, IHouseItemTemplates* house) {
    if (const nlohmann::json* bear = layout.Section(root, "bearToy", false)) BuildBearToy(layout, *bear, house);
    if (const nlohmann::json* chair = layout.Section(root, "armchair", false)) BuildArmchair(layout, *chair, house);
    if (const nlohmann::json* bench = layout.Section(root, "benchHall", false)) BuildBenchHall(layout, *bench, house);
    if (const nlohmann::json* plant = layout.Section(root, "nurseryPlant", false)) BuildNurseryPlant(layout, *plant, house);
    if (const nlohmann::json* piano = layout.Section(root, "piano", false)) BuildPiano(layout, *piano, house);
    if (const nlohmann::json* plane = layout.Section(root, "toyAirplane", false)) BuildToyAirplane(layout, *plane, house);
    if (const nlohmann::json* shelf = layout.Section(root, "bookshelf", false)) BuildBookshelf(layout, *shelf, house);
    if (const nlohmann::json* pit = layout.Section(root, "ballpit", false)) BuildBallpit(layout, *pit, house);
    if (const nlohmann::json* pram = layout.Section(root, "stroller", false)) BuildStroller(layout, *pram, house);
    if (const nlohmann::json* gym = layout.Section(root, "babyGym", false)) BuildBabyGym(layout, *gym, house);
    if (const nlohmann::json* board = layout.Section(root, "whiteboard", false)) BuildWhiteboard(layout, *board, house);
    if (const nlohmann::json* chair = layout.Section(root, "massageChair", false)) BuildMassageChair(layout, *chair, house);
    if (const nlohmann::json* bubbles = layout.Section(root, "bubbleMachine", false)) BuildBubbleMachine(layout, *bubbles, house);
    // The key is looked up directly because its value is a list. A list of three entries gives
    // three windows, an empty one gives none, and a value that is no list is reported while the
    // furniture above stays built.
    if (auto windows = root.find("windows"); windows != root.end()) {
        if (!windows->is_array()) layout.Error("windows", "is not a list");
        else
            for (const nlohmann::json& window : *windows) BuildHouseWindow(layout, window, house);
    }
}
