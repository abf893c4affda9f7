#pragma once

namespace Quarn::Core {
class IMessageLog;
}

// An exposed object goes by the id of its model, a dot and its own name; by its name alone when the model has no id.
// With an exposure only the objects that it asks for are taken. Taking them fails when a name is in use, but goes on.
namespace Quarn::SkinEngine {

class ISkinModel;
class ISkinModelExposure;

/// Creates those objects of a model file that the file itself refers to, persists or exposes. The log may be null.
bool ParseModelFile(Core::IMessageLog* log, const char* path, ISkinModel& model);

/// Enters the source's exposed objects themselves. The source must outlive the target. [the thread of both models]
bool ImportExposedObjects(ISkinModel& target, const ISkinModel& source, const ISkinModelExposure* exposure);

/// Adds proxies of the parameters, curves, surfaces and strings that a model of another thread exposes. The source must
/// outlive them. [the target's thread]
bool PublishModelObjects(ISkinModel& target, const ISkinModel& source, const ISkinModelExposure* exposure);

}  // namespace Quarn::SkinEngine
