/*
 * Pins the ports of the story units by turning each unit's definition into one line of text and
 * comparing it with a table. Ports creates a unit by its type name, configures it with empty
 * settings and writes out its four port lists in order. Describe and Number write the default
 * values, so that a changed default shows in the text as clearly as a renamed key. Problems on the
 * way come back as text too, so a failing row prints what went wrong beside what was wanted.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <string>
#include <vector>

#include "engine/curve/AnimationCurve.h"
#include "engine/flowgraph/FlowGraphDefinition.h"
#include "engine/flowgraph/FlowUnit.h"

using namespace engine;

namespace {

// Gives the shortest text that reads back as the same float, so 1 becomes "1" and -1 becomes "-1",
// without the trailing zeros that std::to_string would add to every row of the table.
std::string Number(float f) {
    // The shortest form of a float, with sign and exponent, takes well under 32 characters, so the
    // conversion cannot run out of room and the error code is not looked at.
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, f);
    // to_chars writes no closing zero, so the string is built from the two ends of the written
    // range.
    return std::string(buffer, end);
}

// Writes a default value in the form used by the table. The port's type name decides how the value
// is read, so a new type whose defaults are not whole numbers needs its own branch before the last
// line.
std::string Describe(const FlowValue& v, const std::string& type) {
    // This test has to come first, since the branches below read a value that must be there. It
    // also keeps "no default" apart from a default of zero: the Target of the jump unit shows "-",
    // the Position of the instant camera move shows "(0,0,0)".
    if (v.IsEmpty()) return "-";
    if (type == "bool") return v.AsBool() ? "true" : "false";
    if (type == "float") return Number(v.AsFloat());
    if (type == "Vec3") {
        Vec3 p = v.AsVec3();
        // No spaces after the commas; the table is compared character by character.
        return "(" + Number(p.x) + "," + Number(p.y) + "," + Number(p.z) + ")";
    }
    // Shows only that the default holds a curve; its keys are not compared, so a change in the
    // shape of a default curve passes this test. "?" marks a default that holds something else.
    if (type == "curve") return v.AsCustom<AnimationCurve>() ? "curve" : "?";
    // The quotes make an empty string visible, as in the Animation port, which reads "". A port of
    // type "type" is written the same way, as in "ItemBase".
    if (type == "string" || type == "type") return "\"" + v.AsString() + "\"";
    // Whole numbers and the enum-like types end up here, so their defaults appear as numbers:
    // Track is 0 and Direction is 1.
    return std::to_string(v.AsInt());
}

/// control inputs | control outputs | value inputs (key type default) | value outputs (key type).
std::string Ports(const std::string& type) {
    auto unit = FlowUnitTypes().Create(type);
    // Returned as text rather than failed on the spot, so the comparison in the test reports it
    // together with the type name and the loop goes on to the next row.
    if (!unit) return "not registered";
    // The settings stay null and the variable list empty: the table describes the ports that a
    // unit has with nothing configured. A unit that refuses this returns its error text instead of
    // its ports.
    nlohmann::json settings;
    std::vector<FlowVariableSpec> variables;
    std::string error;
    if (!unit->Configure(FlowUnitSetup{settings, variables}, error)) return error;
    // The result is not used. The call comes before the port lists are read and after Configure,
    // and that order must be kept.
    unit->Definition();
    std::string text;
    // The control inputs open the line, so they have no space before them, while the ports of the
    // other three lists do. This gives "Start;Stop;" but " OnComplete; OnProgressReached;".
    for (const auto& p : unit->controlInputs()) text += p->key + ";";
    text += " |";
    for (const auto& p : unit->controlOutputs()) text += " " + p->key + ";";
    text += " |";
    // A port without a default and a port whose default is empty both come out as "-", so the
    // table cannot tell them apart.
    for (const auto& p : unit->valueInputs())
        text += " " + p->key + " " + p->type + " " + Describe(p->defaultValue.value_or(FlowValue()), p->type) + ";";
    text += " |";
    // Outputs have no default, so only key and type are written. With no outputs the line ends in
    // the third bar, as most rows do.
    for (const auto& p : unit->valueOutputs()) text += " " + p->key + " " + p->type + ";";
    return text;
}

}  // namespace

// The keys, their order, types and defaults are stored in the authored story graphs: a change here
// breaks every saved graph that uses the unit.
TEST(StoryUnitPorts, EveryUnitKeepsItsPortKeysOrderTypesAndDefaults) {
    // The three shared openings stop right after the second bar. A row adds its value inputs, each
    // with a space before it, then " |" and any value outputs.
    const std::string unit = "In; | OnComplete; |";
    // ProgressRequired is the first value input of these units, ahead of the row's own ports. Its
    // default of 1 puts the progress output at the end of the unit's time.
    const std::string progress = "In; | OnComplete; OnProgressReached; | ProgressRequired float 1;";
    // These units have no "In": Start and Stop are separate inputs, in this order, and Stop is
    // what normally lets the story go on.
    const std::string doUntil = "Start;Stop; | OnComplete; |";
    // The name a unit is registered under, then its expected line. For the jump unit the pieces
    // join to "In; | OnComplete; | Animal Animal -; Target Vec3 -; |", where the last bar closes
    // an empty list of outputs.
    const std::pair<const char*, std::string> table[] = {
        // Camera.
        {"ZoomCameraStoryTimeUnit", unit + " Zoom Amount float 1; Duration float 1; |"},
        {"CameraAnchoredZoomUnit", unit + " Zoom Amount float 1; Duration float 1; Anchor Position Vec3 (0,0,0);"
                                          " Anchor Offset Vec3 (0,0,0); |"},
        {"CameraOffsetStoryTimeUnit", unit + " Offset Amount Vec3 (0,0,0); Duration float 0; |"},
        {"CameraShakeStoryTimeUnit", unit + " Amplitude float 0; Frequency float 0; Duration float 0; |"},
        {"CameraFollowStoryTimeUnit", unit + " Target GameObject -; |"},
        {"CameraFollowGroupStoryTimeUnit", unit + " Target Group list<GameObject> -; |"},
        {"CameraMoveInstantStoryTimeUnit", unit + " Position Vec3 (0,0,0); |"},
        {"GiveBackCameraControlStoryTimeUnit", unit + " |"},
        {"GetLeftPosStoryTimeUnit", unit + " | Position Vec3;"},
        {"GetRightPosStoryTimeUnit", unit + " | Position Vec3;"},
        // Creature movement.
        {"JumpStoryTimeUnit", unit + " Animal Animal -; Target Vec3 -; |"},
        {"MoveStoryTimeUnit", unit + " Animal Animal -; Target Vec3 -; Do Animate? bool true; Speed float -1; |"},
        {"MoveOrTeleportStoryTimeUnit", unit + " Animal Animal -; Target Vec3 -; |"},
        {"TeleportStoryTimeUnit", unit + " Animal Animal -; Target Vec3 -; |"},
        {"DisableEnableNavMeshAgentStoryTimeUnit", unit + " Animal GrownAnimal -; Enable bool true; |"},
        {"EnableNavMeshObstacleStoryTimeUnit", unit + " Object GameObject -; Enable bool true; |"},
        {"InteractWithObjectOfInterestStoryTimeUnit", unit + " Animal Adult -; Object ObjectOfInterest -; |"},
        {"GetGroundPositionStoryTimeUnit", unit + " Position Vec3 -; | Position Vec3;"},
        // Transform and opacity.
        {"ChangePositionStoryTimeUnit", progress + " Object GameObject -; Time float 1; Start Position Vec3 (0,0,0);"
                                                   " Target Position Vec3 (0,0,0); Curve curve curve; |"},
        {"ChangeRotationStoryTimeUnit", progress + " Object GameObject -; Time float 1; Start Rotation Vec3 (0,0,0);"
                                                   " Target Rotation Vec3 (0,0,0); Curve curve curve; |"},
        {"ChangeScaleStoryTimeUnit", progress + " Object GameObject -; Time float 1; Start Scale Vec3 (0,0,0);"
                                                " Target Scale Vec3 (0,0,0); Curve curve curve; |"},
        {"TransformAnimationStoryTimeAction",
         progress + " Object GameObject -; Time float 1; Target Position Vec3 (0,0,0); Position Curve curve curve;"
                    " Target Rotation Vec3 (0,0,0); Rotation Curve curve curve; Target Scale Vec3 (0,0,0);"
                    " Scale Curve curve curve; |"},
        {"ParabolaMoveStoryTimeUnit",
         progress + " Object GameObject -; Time float 1; Target Position Vec3 (0,0,0); Height float 1; |"},
        {"ChangeOpacityStoryTimeAction",
         progress + " Object GameObject -; Time float 1; Target Opacity float 1; Opacity Curve curve curve; |"},
        // Skeletons.
        {"PlaySingleAnimationStoryTimeUnit",
         progress + " Skeleton Object GameObject -; Animation string \"\"; Track AnimationTrack 0; |"},
        {"PlayLoopAnimationStoryTime",
         unit + " Skeleton Object GameObject -; Animation string \"\"; Track AnimationTrack 0; Loop Amount int 1; |"},
        {"PlayAnimationUntilStoryTimeAction",
         doUntil + " Skeleton Object GameObject -; Animation string \"\"; Track AnimationTrack 0; |"},
        {"ResetAnimationTrackStoryTimeUnit",
         unit + " Animation Track AnimationTrack 0; Skeleton Object GameObject -; |"},
        {"SwapSkinStoryTimeUnit", unit + " Skeleton Object GameObject -; Skin Name string \"\"; |"},
        {"ActivateAttachmentStoryTimeUnit",
         unit + " Skeleton Object GameObject -; Attachment Data AttachmentData -; |"},
        {"DeactivateAttachmentStoryTimeUnit",
         unit + " Skeleton Object GameObject -; Attachment Data AttachmentData -; |"},
        {"FollowBoneStoryTimeUnit", unit + " Skeleton To Follow SkeletonComponent -; Follower Object GameObject -;"
                                           " Bone Name string \"\"; Offset Vec3 (0,0,0); |"},
        {"StopFollowingBoneStoryTimeUnit", unit + " Follower Object GameObject -; |"},
        // Sound.
        {"PlaySoundOnce", unit + " Sound SoundItem -; |"},
        {"PlaySoundForStoryTimeUnit", progress + " Sound SoundItem -; Time float 1; use mono bool true; |"},
        {"PlaySoundObjectStoryTimeUnit", unit + " Sound SoundItem -; Loop bool true; Follow Transform bool false;"
                                                " Location Transform -; | Sound Object SoundObject;"},
        {"PlaySoundUntilStoryTimeUnit", doUntil + " Sound SoundItem -; Stop Type SoundStopType 0; BPM int -1;"
                                                  " Curve curve curve; fade time float -1; use mono bool true; |"},
        {"DestroySoundObjectStoryTimeUnit", unit + " Sound Object SoundObject -; |"},
        {"ChangePitchStoryTimeUnit", progress + " Sound Object SoundObject -; Time float 1; Start Position float 0;"
                                                " Target Position float 1; Curve curve curve; |"},
        {"ChangeVolumeStoryTimeUnit", progress + " Sound Object SoundObject -; Time float 1; Start Volume float 0;"
                                                 " Target Volume float 1; Curve curve curve; |"},
        {"FadeInMainSoundStoryTimeUnit", progress + " |"},
        {"FadeOutMainSoundStoryTimeUnit", progress + " |"},
        // Dialog, bubble, look and shadow.
        {"ShowDialogStoryTimeUnit",
         unit + " Animal Animal -; Time float 1; Direction Direction 1; Dialog Item DialogItem -; |"},
        {"ShowDialogBubbleStoryTimeUnit", unit + " Animal Animal -; Time float 1; Emoticon Item EmoticonItem -; |"},
        {"LookAtWithEyesStoryTimeUnit", unit + " Animal Animal -; Position Vec3 -; |"},
        {"LookAtWithBodyStoryTime", unit + " Animal Animal -; Position Vec3 -; |"},
        {"StopLookStoryTimeAction", unit + " Animal Animal -; |"},
        {"FollowWithEyesUntilStoryTimeUnit", doUntil + " Animal Animal -; Object to Follow GameObject -; |"},
        {"FollowWithBodyStoryTimeUnit", doUntil + " Animal Animal -; Object to Follow GameObject -; |"},
        {"ActivateShadowStoryTimeUnit", unit + " Animal Animal -; Activate Shadow bool true; |"},
        // Scene objects, items, doors and pictures.
        {"SpawnObjectStoryTimeUnit", unit + " Object template -; Position Vec3 (0,0,0); Rotation Vec3 (0,0,0);"
                                            " Scale Vec3 (1,1,1); Is Active bool true; | Spawned GameObject;"},
        {"DespawnObjectStoryTimeUnit", unit + " Object GameObject -; |"},
        {"SpawnRequiredItemStoryTimeUnit",
         unit + " Item UnlockableItemReference -; Is Active bool true; | Spawned Object GameObject;"},
        {"DespawnUnlockableItemStoryTimeUnit", unit + " Item GameObject -; |"},
        {"ActivateObjectStoryTimeUnit", unit + " Game Object GameObject -; Set Active bool true; |"},
        {"PlayParticlesStoryTimeUnit", unit + " Particles GameObject -; On/Off bool true; |"},
        {"PlayEngineAnimationStoryTimeUnit", unit + " Door open amount GameObject -; Animation active bool true; |"},
        {"GetHouseItemObjectUnit",
         unit + " Position Vec3 (0,0,0); Explicit Type type \"ItemBase\"; | Item GameObject;"},
        {"LockHouseItem", unit + " Item Tag string \"\"; |"},
        {"UnlockHouseItem", unit + " Item Tag string \"\"; |"},
        {"LockObjectOfInterest", unit + " Object GameObject -; |"},
        {"UnlockObjectOfInterest", unit + " Object GameObject -; |"},
        {"OpenCloseDoorStoryTimeUnit", unit + " Door open amount float 0; Door GameObject -; Time float 1; |"},
        {"AddDrawingToSlotStoryTimeUnit", unit + " Picture Index int 0; Slot Index int 0; |"},
        {"GetSelectedPictureStoryTimeUnit", unit +
                                                " Picture Index int 0; Position Vec3 (0,0,0);"
                                                " Rotation Vec3 (0,0,0); Is Active bool true; | Picture GameObject;"},
    };
    // The loop walks the table and not the registry, so a new unit is covered only once it has a
    // row here. EXPECT lets the loop run on, so one run lists all the rows that differ.
    for (const auto& [type, ports] : table) EXPECT_EQ(Ports(type), ports) << type;
}
