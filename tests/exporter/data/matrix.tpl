Matrix <?QZ:MB:Matrix.Name?> <?QZ:MB:Matrix.RecordCount?> rows
<?QZ:Loop:Matrix.Attribute?>- <?QZ:MB:Matrix.Attribute.Name?>
<?QZ:EndLoop:Matrix.Attribute?>end
