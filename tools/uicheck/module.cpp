// A library that holds one program's static library whole, for the layout
// check to load by name.
