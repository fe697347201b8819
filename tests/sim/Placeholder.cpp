// The simulator's units land here.
namespace {}
