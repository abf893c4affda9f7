/*
 * Describes a core's audio channels as two lists of named infos, one for inputs and one for
 * outputs. Their counts tell the code around a core how many streams it has; the bypass manager
 * sizes its scratch streams by the outputs.
 */
#pragma once

#include "Quarn/CoreUtilities/Collection.h"
#include "Quarn/DataModel/Info/ObjectInfo.h"

namespace Quarn::Audio::DSP {

// The base is virtual so that a class that also inherits IConstObjectInfo virtually by another
// path holds just one.
class IInputInfo : public virtual DataModel::IConstObjectInfo {};
class IOutputInfo : public virtual DataModel::IConstObjectInfo {};

class CInputInfo : public DataModel::CObjectInfo, public IInputInfo {
public:
    explicit CInputInfo(const char* name = "In") : CObjectInfo(name) {}
};

class COutputInfo : public DataModel::CObjectInfo, public IOutputInfo {
public:
    explicit COutputInfo(const char* name = "Out") : CObjectInfo(name) {}
};

/// The audio channels of a core.
class IProcessInfo {
public:
    virtual const Containers::IConstVector<IInputInfo>& GetInputs() const = 0;
    virtual const Containers::IConstVector<IOutputInfo>& GetOutputs() const = 0;
    virtual ~IProcessInfo() = default;
};

class CProcessInfo : public IProcessInfo {
public:
    /// The table, if given, has an entry for each input. Other channels keep their default names.
    CProcessInfo(int inputCount, int outputCount, const CInputInfo* inputTable = nullptr)
        : m_inputs(inputCount, inputTable), m_outputs(outputCount) {}

    const Containers::IConstVector<IInputInfo>& GetInputs() const override { return m_inputs; }
    const Containers::IConstVector<IOutputInfo>& GetOutputs() const override { return m_outputs; }

private:
    // The getters return references to these members, which are valid only as long as this object.
    CoreUtilities::TCollection<CInputInfo, IInputInfo> m_inputs;
    CoreUtilities::TCollection<COutputInfo, IOutputInfo> m_outputs;
};

}  // namespace Quarn::Audio::DSP
