/*
 * Runs an action's authored listeners in order, resolving each method by name through
 * ItemEntryMethods, and counts the calls that found their method.
 */
#include "creatures/ai/ActionEvent.h"

#include "engine/core/GameObject.h"
#include "platform/Log.h"

int ActionEvent::Invoke(GrownAnimal* animal, const CreatureItem::Completion& completion) const {
    int called = 0;
    const std::vector<Listener> snapshot = listeners;  // a listener may rewire the event
    for (const Listener& listener : snapshot) {
        engine::Component* target = listener.target.get();
        if (!target) {
            platform::Log::Error("ActionEvent - the target of \"" + listener.method + "\" is gone");
            continue;
        }
        if (!ItemEntryMethods::Invoke(*target, listener.method, animal, completion)) {
            platform::Log::Error("ActionEvent - \"" + target->gameObject()->name() + "\" has no entry method \"" +
                                 listener.method + "\"");
            continue;
        }
        // Skipped listeners are not counted: with three listeners, one target gone and the other
        // two resolved, the result is 2.
        ++called;
    }
    return called;
}
