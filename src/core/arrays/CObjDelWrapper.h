// Owner of one heap object for the length of a scope.
#pragma once

#include <memory>

namespace zelkor {

template <class T>
class CObjDelWrapper {
public:
  // object may be null.
  explicit CObjDelWrapper(std::unique_ptr<T> object) : m_object(std::move(object)) {}

  T* Get() const { return m_object.get(); }

private:
  std::unique_ptr<T> m_object;
};

} // namespace zelkor
