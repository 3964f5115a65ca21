// What a form class offers its description: its control fields (name, kind,
// dialog ID, and the pointer that receives the control), its handlers by
// name, and the texts that a description may name with "$Name".
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/toolkit/control.h"

class FormBinding {
public:
    using MakeControl = std::function<std::unique_ptr<Control>(ControlHost&, const ControlDescription&, int id)>;

    struct FieldEntry {
        std::string name;
        std::string kind;
        int id;
        MakeControl make;
    };
    struct HandlerEntry {
        std::string name;
        NotifyEvent notify;      // set for click and change handlers
        KeyPressEvent keyPress;  // set for key-press handlers
    };
    struct TextEntry {
        std::string name;
        std::u16string text;
    };

    // `slot` is set when the control is made and must outlive the form's building.
    template <class ControlClass>
    void Field(std::string_view name, int id, ControlClass*& slot) {
        fields_.push_back({std::string(name), std::string(ControlClass::Kind), id,
                           [&slot](ControlHost& host, const ControlDescription& description, int controlId) {
                               auto control = std::make_unique<ControlClass>(host, description, controlId);
                               slot = control.get();
                               return std::unique_ptr<Control>(std::move(control));
                           }});
    }
    void NotifyHandler(std::string_view name, NotifyEvent handler) {
        handlers_.push_back({std::string(name), std::move(handler), {}});
    }
    void KeyPressHandler(std::string_view name, KeyPressEvent handler) {
        handlers_.push_back({std::string(name), {}, std::move(handler)});
    }
    void Text(std::string_view name, std::u16string_view text) {
        texts_.push_back({std::string(name), std::u16string(text)});
    }

    const std::vector<FieldEntry>& Fields() const { return fields_; }
    const HandlerEntry* FindHandler(std::string_view name) const {
        const auto found =
            std::find_if(handlers_.begin(), handlers_.end(), [&](const HandlerEntry& e) { return e.name == name; });
        return found == handlers_.end() ? nullptr : &*found;
    }
    const TextEntry* FindText(std::string_view name) const {
        const auto found =
            std::find_if(texts_.begin(), texts_.end(), [&](const TextEntry& e) { return e.name == name; });
        return found == texts_.end() ? nullptr : &*found;
    }

private:
    std::vector<FieldEntry> fields_;
    std::vector<HandlerEntry> handlers_;
    std::vector<TextEntry> texts_;
};
