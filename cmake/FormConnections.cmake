# SPDX-License-Identifier: MIT
# verdania_form_connections(TEMPLATE OUT): fills TEMPLATE into OUT, a header
# listing every connection the forms make by name, as their reader
# (cmake/read-forms.py) found them: the form, the sender, its class's
# meta-object, the signal, the receiver's class's meta-object and the handler. FormConnectionsTest looks
# each one up, so a handler renamed in its header and source only is caught.
function(verdania_form_connections template out)
  set(connections "")
  string(JSON count LENGTH "${VERDANIA_FORMS_JSON}" connections)
  math(EXPR last "${count} - 1")
  foreach(index RANGE ${last})
    set(fields "")
    foreach(field form sender senderClass signal receiverClass slot)
      string(JSON value GET "${VERDANIA_FORMS_JSON}" connections ${index} ${field})
      if(field MATCHES "Class$")
        list(APPEND fields "&${value}::staticMetaObject")
      else()
        verdania_string_literal("${value}" value)
        list(APPEND fields "${value}")
      endif()
    endforeach()
    list(JOIN fields ", " fields)
    string(APPEND connections "    {${fields}},\n")
  endforeach()
  set(VERDANIA_CXX_FORM_CONNECTIONS "${connections}")
  configure_file(${template} ${out} @ONLY)
endfunction()
