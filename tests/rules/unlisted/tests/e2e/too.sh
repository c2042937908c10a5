# Named nowhere, though a listed script ends with its name.
