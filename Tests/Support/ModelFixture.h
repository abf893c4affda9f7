/*
 * Wraps model elements in a MODEL root, writes them to a file in a temporary folder and has the
 * factory parse that file into the model. The lookups then read the resulting objects by id, and
 * the message lists show what was reported on the way. Model, parser and factory all get the same
 * log, so a test sees the messages of every stage in one place.
 */
#pragma once

#include <gmock/gmock.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "Quarn/CoreUtilities/MemMessageLog.h"
#include "Quarn/SkinEngine/Model/SkinModel.h"
#include "Quarn/SkinEngine/Model/SkinModelFactory.h"
#include "Quarn/SkinEngine/Parser/SkinParser.h"
#include "Tests/Support/ManualTimerProvider.h"
#include "Tests/Support/QueuedThreadInvoker.h"
#include "Tests/Support/TempFolder.h"

namespace Quarn::Testing {

/// A skin model with all that it takes to fill it from a file.
struct CModelFixture {
    /// Writes a model file and returns its path.
    std::string Write(const std::string& elements, const std::string& rootAttributes = "") const {
        return folder.Write("test.model", "<MODEL " + rootAttributes + ">" + elements + "</MODEL>");
    }

    /// Creates only the objects that the elements refer to.
    bool Load(const std::string& elements, const std::string& rootAttributes = "") {
        return factory.Parse(Write(elements, rootAttributes).c_str());
    }

    /// Creates every object.
    bool LoadAll(const std::string& elements, const std::string& rootAttributes = "") {
        // Has to come before the parse, which runs at once inside `Load`: what gets created
        // depends on what is exposed by then.
        model.GetExposure().Expose("*");
        return Load(elements, rootAttributes);
    }

    bool Has(const char* id) const { return model.GetObjects().Find(id) != nullptr; }

    /// Ends the test when there is no such object.
    template <class Face>
    Face& Get(const char* id) const {
        // The search is by id and by the wanted interface. A null result becomes an exception, so
        // the accessors built on this never dereference null; use `Has` to ask without throwing.
        Face* object = SkinEngine::FindModelObject<Face>(id, model.GetObjects());
        if (!object) throw std::runtime_error(std::string("no such object: ") + id);
        return *object;
    }

    float Value(const char* id) const { return Get<DataModel::IConstParam>(id).GetValue(); }
    void Set(const char* id, float value) const { Get<DataModel::IParam>(id).SetValue(value); }
    std::string Text(const char* id) const { return Get<DataModel::IConstString>(id).GetValue(); }

    std::vector<std::string> Messages(Core::EMessageKind kind) const {
        // Keeps the order of the log. Nothing here empties the log, so after a second load the
        // messages of the first are still included.
        std::vector<std::string> texts;
        for (const auto& entry : log.GetEntries()) {
            if (entry.kind == kind) texts.emplace_back(entry.text.GetString());
        }
        return texts;
    }
    std::vector<std::string> Errors() const { return Messages(Core::EMessageKind::Error); }
    std::vector<std::string> Warnings() const { return Messages(Core::EMessageKind::Warning); }

    // The order of these members matters. They are built from the top down and destroyed from the
    // bottom up, so the timers, the invoker and the log exist before the model, parser and factory
    // receive them, and outlive all three.
    CTempFolder folder;
    CManualTimerProvider timers;
    CQueuedThreadInvoker invoker;
    CoreUtilities::CMemMessageLog log;
    SkinEngine::CSkinModel model{timers, invoker, &log};
    SkinEngine::CSkinParser parser{&log};
    SkinEngine::CSkinModelFactory factory{&log, parser, model};
};

}  // namespace Quarn::Testing
