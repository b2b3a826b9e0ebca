/*
 * Builds the whole saved data page in code and returns its ContentSavedData component.
 * BuildSavedDataPage lays out a top bar, an info line and the group for the rows, then makes the
 * pop-ups and hands the parts to the component; the helpers before it place rectangles and make
 * panels, labels, buttons and fields. The page stays inactive until it is wired, because
 * activating it starts the component. Negative offsets lead down from a top anchor and left from a
 * right one.
 */
#include "debug/console/SavedDataPage.h"

#include <functional>
#include <string>

#include "debug/console/ConfirmationDialogPopup.h"
#include "debug/console/ContentSavedData.h"
#include "debug/console/CreateSnapshotPopup.h"
#include "debug/console/LoginForm.h"
#include "debug/console/SavedDataSnapshotEntry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace Plumora::Utils::Debug::Console {

using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using engine::Transform;
using engine::Vec2;

namespace {

// The console's look: a dark panel, light text, blue buttons, red for what destroys.
constexpr Color kPanel{0.11f, 0.12f, 0.17f, 0.94f};
constexpr Color kRow{0.19f, 0.21f, 0.29f, 1};
constexpr Color kButton{0.24f, 0.44f, 0.78f, 1};
constexpr Color kDanger{0.72f, 0.25f, 0.25f, 1};
constexpr Color kField{0.93f, 0.94f, 0.97f, 1};
constexpr Color kFieldText{0.12f, 0.12f, 0.16f, 1};
constexpr Color kDim{0, 0, 0, 0.55f};
constexpr float kFont = 26;

/// A rectangle anchored at `anchor` of its parent, with its own `pivot` there, offset by `position`.
RectTransform* Place(GameObject* object, Vec2 anchor, Vec2 pivot, Vec2 position, Vec2 size) {
    RectTransform* rect = RectTransform::Ensure(object);
    // Both anchors share one point, so the rectangle does not stretch with its parent and the size
    // delta is its full size.
    rect->SetAnchors(anchor, anchor);
    rect->SetPivot(pivot);
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return rect;
}

/// A rectangle filling its parent, inset by `min` (left, bottom) and `max` (right, top).
RectTransform* Fill(GameObject* object, Vec2 min = {}, Vec2 max = {}) {
    RectTransform* rect = RectTransform::Ensure(object);
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetOffsetMin(min);
    // The upper offset is measured from the parent's top-right corner, so an inset has to be
    // negative: {12, 124} becomes {-12, -124}.
    rect->SetOffsetMax({-max.x, -max.y});
    return rect;
}

// A panel catches taps only when raycast is true, as buttons, fields and windows ask for; a plain
// row background does not.
engine::Image* Panel(const std::string& name, Transform* parent, Color color, bool raycast = false) {
    auto* image = GameObject::Create(name, parent)->AddComponent<engine::Image>();
    image->SetColor(color);
    image->SetRaycastTarget(raycast);
    return image;
}

engine::Text* Label(const std::string& name, Transform* parent, const std::string& text,
                    engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter, Color color = Color::white()) {
    GameObject* object = GameObject::Create(name, parent);
    auto* label = object->AddComponent<engine::Text>();
    label->SetText(text);
    label->SetFontSize(kFont);
    label->SetAlignment(alignment);
    label->SetColor(color);
    // Labels lie on top of buttons and fields, so they must not catch the taps meant for those.
    label->SetRaycastTarget(false);
    // Fills the parent with 12 units free on the left and right. Callers that need another
    // position call Place on the label afterwards.
    Fill(object, {12, 0}, {12, 0});
    return label;
}

// With an empty onClick no listener is added; the name pop-up and the login form connect their own
// buttons.
engine::Button* MakeButton(const std::string& name, Transform* parent, const std::string& text, Color color,
                           std::function<void()> onClick) {
    engine::Image* image = Panel(name, parent, color, true);
    auto* button = image->gameObject()->AddComponent<engine::Button>();
    Label("Text", image->transform(), text);
    if (onClick) button->onClick.AddListener(image->gameObject(), std::move(onClick));
    return button;
}

engine::InputField* MakeField(const std::string& name, Transform* parent, const std::string& placeholder,
                              bool password) {
    engine::Image* image = Panel(name, parent, kField, true);
    auto* field = image->gameObject()->AddComponent<engine::InputField>();
    // The typed text and the placeholder are two labels over the same area, and the field is told
    // which is which.
    field->SetTextComponent(Label("Text", image->transform(), "", engine::TextAnchor::MiddleLeft, kFieldText));
    field->SetPlaceholder(
        Label("Placeholder", image->transform(), placeholder, engine::TextAnchor::MiddleLeft, {0.5f, 0.5f, 0.56f, 1}));
    if (password) field->SetContentType(engine::InputField::ContentType::Password);
    return field;
}

engine::Dropdown* MakeDropdown(const std::string& name, Transform* parent) {
    engine::Image* image = Panel(name, parent, kRow, true);
    auto* dropdown = image->gameObject()->AddComponent<engine::Dropdown>();
    // The caption starts empty; ContentSavedData::Awake fills in the options and the starting
    // choice.
    dropdown->SetCaptionText(Label("Label", image->transform(), ""));
    return dropdown;
}

/// A window in the middle of the page over a dimmed page; hidden until asked for.
GameObject* Window(const std::string& name, Transform* page, Vec2 size) {
    // The dim panel covers the page and catches taps, so the controls beneath cannot be used while
    // the window is open. It is the object returned, so switching it on or off takes the box
    // along.
    engine::Image* dim = Panel(name, page, kDim, true);
    Fill(dim->gameObject());
    engine::Image* box = Panel("Window", dim->transform(), kPanel, true);
    Place(box->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {}, size);
    return dim->gameObject();
}

// Relies on Window making the box as the first child of the dim panel, so it must be called on a
// window that has its box.
Transform* BoxOf(GameObject* window) { return window->transform()->children().front(); }

SavedDataSnapshotEntry* MakeRow(Transform* parent) {
    engine::Image* row = Panel("Snapshot", parent, kRow);
    // The height of 56 stays, while the width of 600 is only a start: the layout group of the page
    // controls the width of its children.
    Place(row->gameObject(), {0, 1}, {0, 1}, {}, {600, 56});
    auto* entry = row->gameObject()->AddComponent<SavedDataSnapshotEntry>();
    entry->label = engine::Ref<engine::Text>(Label("Label", row->transform(), "", engine::TextAnchor::MiddleLeft));
    // Keeps the label clear of the buttons, which reach 150 + 130 = 280 units in from the right
    // edge; 300 leaves 20 to spare.
    RectTransform::Ensure(entry->label->gameObject())->SetOffsetMax({-300, 0});
    // Load covers 150 to 280 units from the right edge and Delete 10 to 140, so 10 lie between
    // them. The captured entry sits on the row that holds the buttons.
    Place(MakeButton("Load", row->transform(), "Load", kButton, [entry] { entry->OnClickLoad(); })->gameObject(),
          {1, 0.5f}, {1, 0.5f}, {-150, 0}, {130, 44});
    Place(MakeButton("Delete", row->transform(), "Delete", kDanger, [entry] { entry->OnClickDelete(); })->gameObject(),
          {1, 0.5f}, {1, 0.5f}, {-10, 0}, {130, 44});
    return entry;
}

ConfirmationDialogPopup* MakeConfirmation(Transform* page) {
    GameObject* window = Window("ConfirmationDialogPopup", page, {720, 260});
    auto* popup = window->AddComponent<ConfirmationDialogPopup>();
    Transform* box = BoxOf(window);
    engine::Text* label = Label("Label", box, "");
    Place(label->gameObject(), {0.5f, 1}, {0.5f, 1}, {0, -30}, {680, 110});
    engine::Button* cancel = MakeButton("Cancel", box, "", kButton, [popup] { popup->Cancel(); });
    // The pivots face each other: Cancel ends 20 units left of the centre and Confirm begins 20
    // right of it, which leaves a gap of 40.
    Place(cancel->gameObject(), {0.5f, 0}, {1, 0}, {-20, 30}, {220, 60});
    engine::Button* confirm = MakeButton("Confirm", box, "", kDanger, [popup] { popup->Confirm(); });
    Place(confirm->gameObject(), {0.5f, 0}, {0, 0}, {20, 30}, {220, 60});
    popup->label = engine::Ref<engine::Text>(label);
    // Both button texts are empty until Present sets them. The search includes inactive objects,
    // since the page is inactive while it is being built.
    popup->cancel_label = engine::Ref<engine::Text>(cancel->GetComponentInChildren<engine::Text>(true));
    popup->confirm_label = engine::Ref<engine::Text>(confirm->GetComponentInChildren<engine::Text>(true));
    window->SetActive(false);
    return popup;
}

CreateSnapshotPopup* MakeNamePopup(Transform* page) {
    GameObject* window = Window("CreateSnapshotPopup", page, {720, 300});
    // Hidden before the component is added, so its OnEnable first runs when the tester opens the
    // pop-up, with the references below already set.
    window->SetActive(false);
    Transform* box = BoxOf(window);
    Place(Label("Title", box, "Name of the new snapshot")->gameObject(), {0.5f, 1}, {0.5f, 1}, {0, -20}, {680, 50});
    engine::InputField* field = MakeField("Name", box, "snapshot name", false);
    Place(field->gameObject(), {0.5f, 1}, {0.5f, 1}, {0, -90}, {640, 64});
    // Neither button gets a click action here, because CreateSnapshotPopup adds its listeners
    // whenever it is enabled and removes them when disabled.
    engine::Button* cancel = MakeButton("Cancel", box, "Cancel", kButton, nullptr);
    Place(cancel->gameObject(), {0.5f, 0}, {1, 0}, {-20, 30}, {220, 60});
    engine::Button* confirm = MakeButton("Confirm", box, "Create", kButton, nullptr);
    Place(confirm->gameObject(), {0.5f, 0}, {0, 0}, {20, 30}, {220, 60});
    auto* popup = window->AddComponent<CreateSnapshotPopup>();
    popup->input_field = engine::Ref<engine::InputField>(field);
    popup->cancel_button = engine::Ref<engine::Button>(cancel);
    popup->confirm_button = engine::Ref<engine::Button>(confirm);
    // Opening and closing is the page's: the pop-up's own buttons only raise its events.
    popup->ConfirmedEvent.Add(window, [window](const std::string&) { window->SetActive(false); });
    popup->CanceledEvent.Add(window, [window] { window->SetActive(false); });
    return popup;
}

LoginForm* MakeLoginForm(Transform* page) {
    GameObject* window = Window("LoginForm", page, {720, 420});
    // Inactive from the start: LoginForm::Show has to find the object inactive to switch it on and
    // so run OnEnable.
    window->SetActive(false);
    Transform* box = BoxOf(window);
    Place(Label("Title", box, "Log in to the snapshot server")->gameObject(), {0.5f, 1}, {0.5f, 1}, {0, -20},
          {680, 50});
    engine::InputField* username = MakeField("Username", box, "user name", false);
    Place(username->gameObject(), {0.5f, 1}, {0.5f, 1}, {0, -85}, {640, 64});
    engine::InputField* password = MakeField("Password", box, "password", true);
    Place(password->gameObject(), {0.5f, 1}, {0.5f, 1}, {0, -165}, {640, 64});
    // LoginForm::Start connects the click to Submit, so none is given here.
    engine::Button* login = MakeButton("Login", box, "Log in", kButton, nullptr);
    Place(login->gameObject(), {0.5f, 0}, {0.5f, 0}, {0, 90}, {260, 60});
    engine::Text* info = Label("Info", box, "");
    Place(info->gameObject(), {0.5f, 0}, {0.5f, 0}, {0, 20}, {680, 50});
    auto* form = window->AddComponent<LoginForm>();
    form->username_input = engine::Ref<engine::InputField>(username);
    form->password_input = engine::Ref<engine::InputField>(password);
    form->login_button = engine::Ref<engine::Button>(login);
    form->info_message = engine::Ref<engine::Text>(info);
    return form;
}

}  // namespace

ContentSavedData* BuildSavedDataPage(Transform* parent, SavedDataManager::SnapshotStorageType type) {
    GameObject* pageObject = GameObject::Create("ContentSavedData", parent);
    // Must come before the component is added. Activation runs Awake and OnEnable, which read the
    // storage type and the references set further down.
    pageObject->SetActive(false);
    Fill(pageObject);
    pageObject->AddComponent<engine::Image>()->SetColor(kPanel);
    Transform* page = pageObject->transform();

    GameObject* bar = GameObject::Create("Bar", page);
    Place(bar, {0, 1}, {0, 1}, {0, 0}, {1200, 70});
    engine::Dropdown* parameter = MakeDropdown("SortParameter", bar->transform());
    Place(parameter->gameObject(), {0, 0.5f}, {0, 0.5f}, {12, 0}, {150, 52});
    engine::Dropdown* order = MakeDropdown("SortOrder", bar->transform());
    Place(order->gameObject(), {0, 0.5f}, {0, 0.5f}, {172, 0}, {110, 52});

    auto* content = pageObject->AddComponent<ContentSavedData>();
    content->storage_type = type;
    // Places a button in the bar by its left edge: Refresh covers 300 to 450, New 468 to 678 and
    // Reset 696 to 946, with 18 units between neighbours. A wider button means moving those after
    // it.
    auto button = [&](const char* name, const char* text, Color color, float x, float width, std::function<void()> click) {
        Place(MakeButton(name, bar->transform(), text, color, std::move(click))->gameObject(), {0, 0.5f}, {0, 0.5f},
              {x, 0}, {width, 52});
    };
    button("Refresh", "Refresh", kButton, 300, 150, [content] { content->OnRefreshEntriesClicked(); });

    engine::Text* info = Label("Info", page, "", engine::TextAnchor::MiddleLeft);
    Place(info->gameObject(), {0, 1}, {0, 1}, {12, -70}, {1200, 44});

    GameObject* group = GameObject::Create("Snapshots", page);
    // The top inset clears the bar (70) and the info line (44), together 114, and leaves 10 units
    // of space.
    Fill(group, {12, 12}, {12, 124});
    auto* layout = group->AddComponent<engine::VerticalLayoutGroup>();
    layout->SetSpacing(8);
    layout->SetChildControlWidth(true);
    // Rows keep their own height of 56 and are not spread over free space; with the spacing of 8 a
    // new row begins every 64 units.
    layout->SetChildControlHeight(false);
    layout->SetChildForceExpandHeight(false);
    layout->SetChildAlignment(engine::TextAnchor::UpperLeft);

    content->entry_template = MakeRow;
    content->snapshots_group = engine::Ref<Transform>(group->transform());
    content->info_text = engine::Ref<engine::Text>(info);
    content->sort_parameter_dropdown = engine::Ref<engine::Dropdown>(parameter);
    content->sort_order_dropdown = engine::Ref<engine::Dropdown>(order);
    content->popup = engine::Ref<ConfirmationDialogPopup>(MakeConfirmation(page));
    CreateSnapshotPopup* namePopup = MakeNamePopup(page);
    content->create_snapshot_popup = engine::Ref<CreateSnapshotPopup>(namePopup);
    // Made only now because the click needs the pop-up built just above. Activating the window is
    // enough to open it, as OnEnable resets the field.
    button("New", "New snapshot", kButton, 468, 210, [namePopup] { namePopup->gameObject()->SetActive(true); });
    button("Reset", "Reset saved data", kDanger, 696, 250, [content] { content->OnResetClicked(); });
    // On a local page login_screen stays empty, and ContentSavedData uses it only for online
    // storage or after testing it.
    if (type == SavedDataManager::SnapshotStorageType::Online)
        content->login_screen = engine::Ref<LoginForm>(MakeLoginForm(page));

    // Everything is connected by now, so once the page is active in the scene a local one can ask
    // for its list and an online one can show its login form.
    pageObject->SetActive(true);
    return content;
}

}  // namespace Plumora::Utils::Debug::Console
