# Writes a program's manual page from its --help, gzipped as Debian installs them:
#   cmake -DPROGRAM=path -DNAME=hollowmere -DSECTION=6 -DSUMMARY="..." -DVERSION=0.1.0
#         -DOUT=file.6.gz -P man_page.cmake
execute_process(COMMAND ${PROGRAM} --help OUTPUT_VARIABLE _help RESULT_VARIABLE _rc)
if(NOT _rc EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --help failed")
endif()
# roff: a backslash is \e, a dash \-, and a line starting with '.' or "'" is text.
string(REPLACE "\\" "\\e" _help "${_help}")
string(REPLACE "-" "\\-" _help "${_help}")
string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" _help "${_help}")
string(REPLACE "-" "\\-" _summary "${SUMMARY}")
string(TOUPPER "${NAME}" _upper)
string(REPLACE "-" "\\-" _name "${NAME}")
file(WRITE ${OUT}.tmp
".TH ${_upper} ${SECTION} \"\" \"${VERSION}\" \"Hollowmere\"
.SH NAME
${_name} \\- ${_summary}
.SH DESCRIPTION
.nf
${_help}.fi
.SH SEE ALSO
The script language's reference: share/doc/hollowmere/script\\-language.md under the
prefix the programs are installed in (/usr for the Debian package).
")
execute_process(COMMAND gzip -9n -c ${OUT}.tmp OUTPUT_FILE ${OUT} RESULT_VARIABLE _rc)
file(REMOVE ${OUT}.tmp)
if(NOT _rc EQUAL 0)
  message(FATAL_ERROR "gzip failed")
endif()
